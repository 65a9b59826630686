// The key tree must answer as the platform's registry does in every case the
// program relies on, and keep every write through crashes and concurrent use.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/counting_vfs.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::registry;
using testsupport::FileBytes;
using testsupport::QuerySql;
using testsupport::RunSql;

// The layout of the store as every version so far has written it.
constexpr const char* kLayoutV1 = R"sql(
CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, name TEXT NOT NULL,
                  fold TEXT NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(seq INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL, name TEXT NOT NULL,
                  fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL);
CREATE UNIQUE INDEX vals_by_name ON vals(key, fold);
INSERT INTO keys(id, parent, name, fold) VALUES (1, 0, '', '');
INSERT INTO keys(parent, name, fold) VALUES (1, 'Software', 'software');
PRAGMA application_id = 1447383883;
PRAGMA user_version = 1;
)sql";

// A key path of `depth` levels below a root.
std::string DeepPath(int depth) {
  // The path starts with one level, so the loop adds depth - 1 more: DeepPath(3) gives k\k\k. A
  // depth of 0 or less still gives the single level k.
  std::string path = "k";
  for (int i = 1; i < depth; ++i) path += "\\k";
  return path;
}

// Runs `child` in a forked process as the unprivileged user 65534 and
// returns its exit status; the child exits with the number of its first
// failed check.
int AsOrdinaryUser(const std::function<int()>& child) {
  // The child works on its own copy of the process's memory, so the registry state it resets and
  // the user id it gives up stay as they are in the test itself. The store's files are shared by
  // both.
  const pid_t pid = fork();
  if (pid == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // its group. A test run without root skips the switch and the child stays the user it already
    // is. Status 90 tells a failed switch from a failed check.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // An SQLite connection must not be carried across a fork, so the child drops what it inherited
    // and opens the store itself, under its new user id.
    vesk::registry::ResetForTesting();
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // copied from the test program. An exit status keeps 8 bits, so the numbers a child returns
    // must stay below 256, and apart from 90 and 99 to be told from this function's own.
    _exit(child());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status. It is reported as 99, so that a crash cannot
  // pass for the 0 of a clean run.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// GoogleTest builds a new fixture object for each test, so each one begins with its own store_.
// Tests that look at the files behind the handles find them in store_.dir(): user.db holds the
// HKEY_CURRENT_USER tree and machine.db the HKEY_LOCAL_MACHINE one.
class RegistryTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;

  // Makes or opens a key in the per-user tree with full access; the caller closes the handle. The
  // check is an EXPECT because GoogleTest's ASSERT macros return without a value and do not
  // compile in a function that returns a handle, so a test goes on after a failure here.
  Handle Create(std::string_view path, std::uint32_t* disposition = nullptr) {
    Handle key = kNoHandle;
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, path, Access::AllAccess, &key, disposition), kSuccess);
    return key;
  }
};

// Sizes, codes and buffers are checked together, because callers use all three: the code says
// whether the data fitted, the size says how much there is, and the buffer must be unchanged when
// it did not fit.
TEST_F(RegistryTest, AnswersLikeThePlatform) {
  std::uint32_t disposition = 0;
  vesk::registry::Handle key = Create("Software\\Test", &disposition);
  EXPECT_EQ(disposition, vesk::registry::REG_CREATED_NEW_KEY);
  vesk::registry::Handle again = Create("Software\\Test", &disposition);
  EXPECT_EQ(disposition, vesk::registry::REG_OPENED_EXISTING_KEY);

  // The handle starts as a junk number, so that the check after the failed open proves the call
  // cleared it and did not just leave it alone.
  vesk::registry::Handle missing = 0x1234;
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Missing", Access::Read, &missing), vesk::registry::kFileNotFound);
  EXPECT_EQ(missing, vesk::registry::kNoHandle);

  // The buffer is larger than any text below needs, so what limits a read is the size passed in
  // and not the array.
  std::uint8_t buffer[300];
  std::uint32_t size = sizeof buffer;
  EXPECT_EQ(vesk::registry::QueryValue(key, "Nothing", nullptr, buffer, &size), vesk::registry::kFileNotFound);

  // Sizes count the terminating NUL: 259 characters take 260 bytes and just fit into 260, while
  // 260 characters need 261 and do not. For the 8 characters of the last case the size reported is
  // 9, the room needed and not the 4 bytes offered.
  struct TextCase {
    std::string text;
    std::uint32_t bufferSize;
    Code code;
    std::uint32_t reportedSize;
  };
  const TextCase textCases[] = {
      {std::string(259, 'a'), 260, vesk::registry::kSuccess, 260},
      {std::string(260, 'b'), 260, vesk::registry::kMoreData, 261},
      {"abcdefgh", 4, vesk::registry::kMoreData, 9},
  };
  for (const auto& c : textCases) {
    ASSERT_EQ(vesk::registry::SetText(key, "Text", c.text), vesk::registry::kSuccess);
    // The fill makes any byte the read writes visible: a failed read must leave 0xEE in place, and
    // a successful one must bring its own NUL, since none is there to end the string by luck.
    std::memset(buffer, 0xEE, sizeof buffer);
    size = c.bufferSize;
    std::uint32_t type = 0;
    EXPECT_EQ(vesk::registry::QueryValue(key, "Text", &type, buffer, &size), c.code) << c.text.size();
    EXPECT_EQ(size, c.reportedSize) << c.text.size();
    // The type is reported even when the data did not fit, so a caller may learn type and size
    // from one failed read.
    EXPECT_EQ(type, vesk::registry::REG_SZ);
    if (c.code == vesk::registry::kSuccess) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), c.text);
    } else {
      EXPECT_EQ(buffer[0], 0xEE) << "a failed read must leave the buffer untouched";
    }
  }

  // A number into a 2-byte buffer; a text read as a number is not type-checked.
  ASSERT_EQ(vesk::registry::SetNumber(key, "Number", 10), vesk::registry::kSuccess);
  // The stored number has 4 bytes. The size goes in as 2 and must come back as 4, the room the
  // caller should have offered.
  size = 2;
  EXPECT_EQ(vesk::registry::QueryValue(key, "Number", nullptr, buffer, &size), vesk::registry::kMoreData);
  EXPECT_EQ(size, 4u);
  // With its terminator "abc" takes exactly the 4 bytes of a number, so a read into a number's
  // buffer succeeds and yields 61 62 63 00.
  ASSERT_EQ(vesk::registry::SetText(key, "Short", "abc"), vesk::registry::kSuccess);
  std::uint8_t number[4] = {};
  size = 4;
  EXPECT_EQ(vesk::registry::QueryValue(key, "Short", nullptr, number, &size), vesk::registry::kSuccess);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ((std::array<std::uint8_t, 4>{number[0], number[1], number[2], number[3]}),
            (std::array<std::uint8_t, 4>{0x61, 0x62, 0x63, 0x00}));

  // A text stored without its terminator gets one; the size stays the stored one.
  const std::uint8_t raw[] = {'x', 'y', 'z'};
  // SetValue stores the bytes as given, here three letters and no NUL, where SetText above stored
  // one more byte than the text has.
  ASSERT_EQ(vesk::registry::SetValue(key, "Raw", vesk::registry::REG_SZ, raw, 3), vesk::registry::kSuccess);
  std::memset(buffer, 0xEE, sizeof buffer);
  size = sizeof buffer;
  EXPECT_EQ(vesk::registry::QueryValue(key, "Raw", nullptr, buffer, &size), vesk::registry::kSuccess);
  // The terminator is added in the caller's buffer but not counted: the size stays 3 although a
  // fourth byte was written over the 0xEE fill.
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "xyz");

  EXPECT_EQ(vesk::registry::CloseKey(again), vesk::registry::kSuccess);
  EXPECT_EQ(vesk::registry::CloseKey(key), vesk::registry::kSuccess);
}

// Checks run on the handle itself: a handle that is not open gives kInvalidHandle, and an open one
// without the right to write gives kAccessDenied.
TEST_F(RegistryTest, RefusesBadHandlesAndReadOnlyWrites) {
  vesk::registry::Handle key = Create("Software\\Test");
  vesk::registry::Handle closed = Create("Software\\Other");
  ASSERT_EQ(vesk::registry::CloseKey(closed), vesk::registry::kSuccess);
  std::uint8_t buffer[8];
  // Three ways to be invalid: the zero handle, one that was valid until it was closed, and a
  // number that no call here returned. Closing the second of them again must be refused as well.
  for (vesk::registry::Handle bad : {vesk::registry::Handle{0}, closed, vesk::registry::Handle{0xDEAD0}}) {
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(vesk::registry::QueryValue(bad, "X", nullptr, buffer, &size), vesk::registry::kInvalidHandle) << bad;
    EXPECT_EQ(vesk::registry::SetNumber(bad, "X", 1), vesk::registry::kInvalidHandle) << bad;
    EXPECT_EQ(vesk::registry::CloseKey(bad), vesk::registry::kInvalidHandle) << bad;
  }
  vesk::registry::Handle reader = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Test", Access::Read, &reader), vesk::registry::kSuccess);
  // The right belongs to the handle and not to the key: the same key is still open for writing
  // through the other handle, yet a write through this one is refused.
  EXPECT_EQ(vesk::registry::SetNumber(reader, "X", 1), vesk::registry::kAccessDenied);
  vesk::registry::CloseKey(reader);
  vesk::registry::CloseKey(key);
}

// The lookup ignores case, and the spelling given when a key or value was first made is the one
// listed from then on, even after a write under another spelling.
TEST_F(RegistryTest, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  vesk::registry::Handle key = Create("Software\\MixedCase");
  std::uint32_t disposition = 0;
  vesk::registry::Handle same = Create("SOFTWARE\\mixedcase", &disposition);
  EXPECT_EQ(disposition, vesk::registry::REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(vesk::registry::SetText(key, "ValueName", "one"), vesk::registry::kSuccess);
  // This goes through the second handle and another spelling, so it also shows that both handles
  // reach one key.
  ASSERT_EQ(vesk::registry::SetText(same, "VALUENAME", "two"), vesk::registry::kSuccess);

  vesk::registry::Value value;
  ASSERT_EQ(vesk::registry::EnumValue(key, 0, &value), vesk::registry::kSuccess);
  EXPECT_EQ(value.name, "ValueName");
  EXPECT_STREQ(reinterpret_cast<const char*>(value.data.data()), "two");
  // With nothing at index 1, the second write must have replaced the data of the first value and
  // not added a value beside it.
  EXPECT_EQ(vesk::registry::EnumValue(key, 1, &value), vesk::registry::kNoMoreItems);
  std::string name;
  vesk::registry::Handle software = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "software", Access::Read, &software), vesk::registry::kSuccess);
  ASSERT_EQ(vesk::registry::EnumKey(software, 0, &name), vesk::registry::kSuccess);
  EXPECT_EQ(name, "MixedCase");
  vesk::registry::CloseKey(software);
  vesk::registry::CloseKey(same);
  vesk::registry::CloseKey(key);
}

// A handle stands for the key it was opened on, not for its path. Once that key is gone, the
// handle answers kKeyDeleted, which callers can tell from the kInvalidHandle of a closed one.
TEST_F(RegistryTest, HandleToADeletedKeyAnswersKeyDeleted) {
  // One call makes the missing level Doomed as well as Child. The handle is to the lower key,
  // while the delete below names the upper one.
  vesk::registry::Handle key = Create("Software\\Doomed\\Child");
  ASSERT_EQ(vesk::registry::SetNumber(key, "N", 1), vesk::registry::kSuccess);
  vesk::registry::Handle software = Create("Software");
  // Doomed still has a child with a value in it, and the delete takes the whole subtree along.
  ASSERT_EQ(vesk::registry::DeleteKey(software, "Doomed"), vesk::registry::kSuccess);
  std::uint8_t buffer[4];
  std::uint32_t size = 4;
  EXPECT_EQ(vesk::registry::QueryValue(key, "N", nullptr, buffer, &size), vesk::registry::kKeyDeleted);
  EXPECT_EQ(vesk::registry::SetNumber(key, "N", 2), vesk::registry::kKeyDeleted);
  // A new key of the same name is another key.
  vesk::registry::Handle reborn = Create("Software\\Doomed\\Child");
  // The path exists again, but a write through the old handle must not land in the new key.
  EXPECT_EQ(vesk::registry::SetNumber(key, "N", 3), vesk::registry::kKeyDeleted);
  vesk::registry::CloseKey(reborn);
  vesk::registry::CloseKey(key);
  vesk::registry::CloseKey(software);
}

TEST_F(RegistryTest, StoreFilesArePrivateToTheUser) {
  vesk::registry::Handle key = Create("Software\\Private");
  vesk::registry::CloseKey(key);
  const auto folder = store_.dir() / "user-home";
  // A folder made open by something else is narrowed too.
  std::filesystem::create_directories(folder / "vesk");
  std::filesystem::permissions(folder / "vesk", std::filesystem::perms(0755));
  // The reset comes before the environment changes, so that the next call opens a store at the new
  // place and does not go on with the one already open.
  vesk::registry::ResetForTesting();
  // VESK_REGISTRY_DIR has to go, or the fixture's folder would be used and the path built from
  // XDG_CONFIG_HOME would not be tested.
  unsetenv("VESK_REGISTRY_DIR");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ASSERT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Private", Access::AllAccess, &key), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
  struct stat info {};
  ASSERT_EQ(stat((folder / "vesk").c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also holds. The folder
  // was 0755 before the call, so 0700 shows that opening the store narrowed it.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder / "vesk/registry.db").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The reset lets go of the store under user-home before the variable points back to the
  // fixture's folder.
  vesk::registry::ResetForTesting();
  unsetenv("XDG_CONFIG_HOME");
  setenv("VESK_REGISTRY_DIR", store_.dir().c_str(), 1);
}

// Without HOME or XDG_CONFIG_HOME, or with a relative one, the per-user
// tree stays in the user's own home, never in a folder others share.
TEST_F(RegistryTest, ThePerUserTreeIsAlwaysInTheUsersOwnHome) {
  // This is the home the password database gives for the effective user, expected where the
  // environment offers no absolute path.
  const std::string passwdHome = getpwuid(geteuid())->pw_dir;
  const char* saved = std::getenv("HOME");
  // The text is copied at once, because the pointer from getenv may no longer hold once setenv or
  // unsetenv has changed the variable.
  const std::string home = saved ? saved : "";
  unsetenv("VESK_REGISTRY_DIR");
  struct Case {
    const char* config;
    const char* home;
    std::string expected;
  };
  // The order is XDG_CONFIG_HOME, then HOME with /.config, then the password database with
  // /.config. A step counts when its path is absolute: "relative" is passed over just like an
  // unset variable, and so is the empty string in the last case.
  const Case cases[] = {
      {"/x/conf", "/h", "/x/conf/vesk/registry.db"},
      {nullptr, "/h", "/h/.config/vesk/registry.db"},
      {"relative", "/h", "/h/.config/vesk/registry.db"},
      {nullptr, nullptr, passwdHome + "/.config/vesk/registry.db"},
      {"", "relative", passwdHome + "/.config/vesk/registry.db"},
  };
  for (const Case& c : cases) {
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    // There is no reset between the cases, so the path must be worked out from the environment as
    // it stands at each call.
    EXPECT_EQ(vesk::registry::StorePath(vesk::registry::HKEY_CURRENT_USER), c.expected) << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
  }
  unsetenv("XDG_CONFIG_HOME");
  // The old pointer serves just to tell whether HOME was set; the text comes from the copy. A HOME
  // that was unset is thus unset again and not left empty.
  saved ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
  setenv("VESK_REGISTRY_DIR", store_.dir().c_str(), 1);
}

TEST_F(RegistryTest, ForeignOrDamagedFilesAreRefusedAndLeftAsTheyAre) {
  const std::string foreign = "this is somebody's notes, not a key tree\n";
  std::string truncated;
  {
    vesk::registry::Handle key = Create("Software\\Vesk");
    // 200 texts of 101 bytes put more than 20,000 bytes into the file, so cutting it in half takes
    // away real content.
    for (int i = 0; i < 200; ++i) vesk::registry::SetText(key, "V" + std::to_string(i), std::string(100, 'x'));
    vesk::registry::CloseKey(key);
    vesk::registry::ResetForTesting();  // checkpoints the WAL into the file
    std::ifstream in(store_.dir() / "user.db", std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    // The first half keeps SQLite's header at the start of the file, so this case looks like a
    // database and has to be refused for what is missing further on. The foreign text fails at the
    // header already.
    truncated.resize(truncated.size() / 2);
  }
  for (const std::string& contents : {foreign, truncated}) {
    vesk::registry::ResetForTesting();
    // A log left from the earlier database could be applied to the new contents, so it is removed
    // with its index. Removing a file that is not there is no error.
    std::filesystem::remove(store_.dir() / "user.db-wal");
    std::filesystem::remove(store_.dir() / "user.db-shm");
    { std::ofstream(store_.dir() / "user.db", std::ios::binary | std::ios::trunc) << contents; }
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    EXPECT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), vesk::registry::kRegistryCorrupt);
    EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software", Access::Read, &key), vesk::registry::kRegistryCorrupt);
    // A write straight to the root handle needs no key opened first, so it shows that the refusal
    // does not depend on an earlier open.
    EXPECT_EQ(vesk::registry::SetNumber(vesk::registry::HKEY_CURRENT_USER, "X", 1), vesk::registry::kRegistryCorrupt);
    // The store is let go before the comparison, so that anything written on closing would show as
    // well.
    vesk::registry::ResetForTesting();
    std::ifstream in(store_.dir() / "user.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), contents);
  }
}

// What a creation cut short leaves (an empty database, in WAL mode or not,
// with its log or without) is made anew; a file with anything of another
// program's in it stays refused and untouched.
TEST_F(RegistryTest, ABlankFileLeftByAnInterruptedCreationIsMadeAnew) {
  const auto file = store_.dir() / "user.db";
  struct Leftover {
    const char* name;
    std::string sql;
    bool ours;
  };
  // The first two leave a database without tables, with an application id and a layout version of
  // 0. The other three each carry one sign of use, an id, a table or a version number, and that
  // one sign is enough to refuse the file.
  const Leftover leftovers[] = {
      {"a blank WAL file", "PRAGMA journal_mode = WAL;", true},
      {"a blank file", "PRAGMA user_version = 0;", true},
      {"another program's id", "PRAGMA application_id = 7;", false},
      {"another program's table", "CREATE TABLE notes(x);", false},
      {"a layout version without tables", "PRAGMA user_version = 3;", false},
  };
  for (const Leftover& leftover : leftovers) {
    SCOPED_TRACE(leftover.name);
    // The reset closes the store of the case before, so that its files are not removed and remade
    // under an open connection.
    vesk::registry::ResetForTesting();
    for (const char* name : {"user.db", "user.db-wal", "user.db-shm"}) std::filesystem::remove(store_.dir() / name);
    RunSql(file, leftover.sql);
    const std::string before = FileBytes(file);
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (leftover.ours) {
      ASSERT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), vesk::registry::kSuccess);
      vesk::registry::CloseKey(key);
      // The reset brings the log into the file before the file is read from outside the registry.
      vesk::registry::ResetForTesting();
      // 0x5645534B is 1447383883 in decimal, the application id that kLayoutV1 sets.
      EXPECT_EQ(QuerySql(file, "PRAGMA application_id"), 0x5645534B);
      EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM keys WHERE name = 'Vesk'"), 1);
    } else {
      EXPECT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), vesk::registry::kRegistryCorrupt);
      vesk::registry::ResetForTesting();
      EXPECT_EQ(FileBytes(file), before);
    }
  }
}

// A per-user tree that another user owns would run that user's commands as
// ours: it is refused as access denied and never read.
TEST_F(RegistryTest, APerUserTreeOwnedByAnotherUserIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  vesk::registry::Handle key = Create("Software\\Theirs");
  vesk::registry::CloseKey(key);
  // The store has to be opened anew after the chown for its owner to be looked at again, hence
  // this reset and the one at the end of each round.
  vesk::registry::ResetForTesting();
  const auto file = store_.dir() / "user.db";
  // The file is given away first, then the folder with the file back in root's hands, so each of
  // the two must be enough for a refusal.
  for (const std::filesystem::path& owned : {file, store_.dir()}) {
    SCOPED_TRACE(owned.string());
    ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0);
    EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Theirs", Access::Read, &key), vesk::registry::kAccessDenied);
    EXPECT_EQ(vesk::registry::SetNumber(vesk::registry::HKEY_CURRENT_USER, "X", 1), vesk::registry::kAccessDenied);
    // The machine-wide tree is root's by design and stays readable.
    EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software", Access::Read, &key), vesk::registry::kSuccess);
    vesk::registry::CloseKey(key);
    vesk::registry::ResetForTesting();
    ASSERT_EQ(chown(owned.c_str(), 0, 0), 0);
  }
  // With the owner put back the key is still there: the refusals changed nothing in the file.
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Theirs", Access::Read, &key), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

// Another program holding the write lock fails a write after the wait that
// the program set, and a batch that cannot begin lets nothing run alone.
TEST_F(RegistryTest, AWriteWaitsForABusyStoreOnlyAsLongAsSet) {
  vesk::registry::Handle key = Create("Software\\Busy");
  // 300 ms is long enough to measure and keeps the test short.
  vesk::registry::SetBusyWait(300);
  {
    // The lock is held until the end of this block; the write after the block shows that it is
    // gone by then.
    testsupport::WriteLockHolder other(store_.dir() / "user.db");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vesk::registry::SetNumber(key, "A", 1), vesk::registry::kBusy);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound allows 50 ms for coarse timers. The upper one leaves room for a slow machine
    // and still catches a wait that is repeated several times over.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    // The constructor cannot return a code, so a batch that failed to begin says so through
    // status(), and callers have to ask before they write.
    vesk::registry::WriteBatch batch(key);
    EXPECT_EQ(batch.status(), vesk::registry::kBusy);
    int ran = 0;
    // The callback counts its runs and reports success, so had it run, both the counter and the
    // code returned would show it.
    EXPECT_EQ(vesk::registry::Transact(key, [&] { return ++ran, vesk::registry::kSuccess; }), vesk::registry::kBusy);
    EXPECT_EQ(ran, 0);
    std::uint32_t size = 0;
    // The answer is that the value does not exist, not that the store is busy: the refused write
    // left nothing, and a reader is not held up by another's write lock.
    EXPECT_EQ(vesk::registry::QueryValue(key, "A", nullptr, nullptr, &size), vesk::registry::kFileNotFound) << "reads go on";
  }
  EXPECT_EQ(vesk::registry::SetNumber(key, "A", 1), vesk::registry::kSuccess);
  // The wait was set by a free function and not through the handle, so it is put back for the
  // tests that follow.
  vesk::registry::SetBusyWait(vesk::registry::kDefaultBusyWaitMs);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, MachineWideTreeRefusesAnOrdinaryUser) {
  // A child without rights on the store's folder, as an ordinary user is.
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0755));
  pid_t child = fork();
  if (child == 0) {
    // The number of each exit tells which step failed: 90 for the switch of user, 91 to 93 for the
    // three checks.
    if (getuid() == 0 && setuid(65534) != 0) _exit(90);
    // Without root at the start, the child owns the folder and takes away its own right to write
    // there. After a switch from root this chmod fails, which does no harm: the folder is root's,
    // and 0755 already keeps others from writing.
    if (getuid() != 0) chmod(store_.dir().c_str(), 0555);
    vesk::registry::Handle software = vesk::registry::kNoHandle, key = vesk::registry::kNoHandle;
    if (vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software", Access::AllAccess, &software) != vesk::registry::kAccessDenied) _exit(91);
    if (vesk::registry::CreateKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &key) != vesk::registry::kAccessDenied) _exit(92);
    // Asking for read access alone must succeed, so the refusals above come from the access asked
    // for and not from a tree that cannot be opened.
    if (vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software", Access::Read, &software) != vesk::registry::kSuccess) _exit(93);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child's chmod acted on the folder both processes share, so the mode is put back before a
  // failed check can end the test.
  chmod(store_.dir().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  vesk::registry::Handle key = Create("Software\\Shared");
  vesk::registry::CloseKey(key);
  // Neither child may use a connection opened before the fork, so the parent lets go of the store
  // first.
  vesk::registry::ResetForTesting();
  // Each way through the writer ends in _exit, so a child does not return into the test, fork
  // again or wait for its sibling.
  auto writer = [](char prefix) {
    vesk::registry::ResetForTesting();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Shared", Access::AllAccess, &key)) _exit(1);
    // The prefix keeps the names apart, a0 to a499 and b0 to b499, so a missing value means a lost
    // write and not one overwritten by the other process.
    for (int i = 0; i < 500; ++i)
      if (vesk::registry::SetNumber(key, std::string(1, prefix) + std::to_string(i), i)) _exit(2);
    _exit(0);
  };
  pid_t first = fork();
  if (first == 0) writer('a');
  pid_t second = fork();
  if (second == 0) writer('b');
  for (pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Shared", Access::Read, &key), vesk::registry::kSuccess);
  // The counter is also the next index to ask for, so the loop stops at the first index without a
  // value, and the count is then the number of values.
  int count = 0;
  vesk::registry::Value value;
  while (vesk::registry::EnumValue(key, static_cast<std::uint32_t>(count), &value) == vesk::registry::kSuccess) ++count;
  EXPECT_EQ(count, 1000);
  vesk::registry::CloseKey(key);
}

// The writer reports each value through a pipe after its write has returned and is then killed at
// a moment it cannot foresee. What it reported must be there when the store is opened again.
TEST_F(RegistryTest, AKilledWriterLeavesEveryConfirmedWrite) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    vesk::registry::ResetForTesting();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Crash", Access::AllAccess, &key)) _exit(1);
    // The loop has no end of its own: it goes on until the parent kills the process or a step
    // fails.
    for (int i = 0;; ++i) {
      if (vesk::registry::SetText(key, "V" + std::to_string(i), std::string(2000, 'z')) != vesk::registry::kSuccess) _exit(2);
      // The number is sent after SetText has returned, so any number the parent reads stands for a
      // confirmed write. Four bytes are far below the size up to which pipe writes are atomic, so
      // the parent does not read half a number.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // The parent must give up its own copy of the writing end. Otherwise the last reading loop would
  // not see the end of the pipe after the child's death and would wait forever.
  close(pipeFds[1]);
  int confirmed = -1, i = 0;
  while (confirmed < 300 && read(pipeFds[0], &i, sizeof i) == sizeof i) confirmed = i;
  // SIGKILL cannot be caught, so the child gets no chance to close the store. The loop that
  // follows reads the numbers still in the pipe, since those writes were confirmed too.
  kill(child, SIGKILL);
  while (read(pipeFds[0], &i, sizeof i) == sizeof i) confirmed = i;
  close(pipeFds[0]);
  // Waiting makes sure that the child is gone, and its file locks with it, before the store is
  // opened here.
  waitpid(child, nullptr, 0);

  vesk::registry::ResetForTesting();
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Crash", Access::Read, &key), vesk::registry::kSuccess);
  // Values above the last number read are not checked: a write may have finished just before the
  // kill without being reported. If nothing was confirmed, the loop does not run.
  for (int n = 0; n <= confirmed; ++n) {
    std::uint32_t size = 0;
    ASSERT_EQ(vesk::registry::QueryValue(key, "V" + std::to_string(n), nullptr, nullptr, &size), vesk::registry::kSuccess) << n;
    EXPECT_EQ(size, 2001u);
  }
  vesk::registry::CloseKey(key);
}

// Writes inside a batch answer kSuccess at once but last only if Commit is called. Dropping the
// batch undoes them all, new keys as well as values.
TEST_F(RegistryTest, AFailedBatchWritesNothing) {
  vesk::registry::Handle key = Create("Software\\Batch");
  {
    // The batch is begun on the root handle and covers writes made through other handles to the
    // same tree.
    vesk::registry::WriteBatch batch(vesk::registry::HKEY_CURRENT_USER);
    ASSERT_EQ(batch.status(), vesk::registry::kSuccess);
    EXPECT_EQ(vesk::registry::SetNumber(key, "A", 1), vesk::registry::kSuccess);
    vesk::registry::Handle child = vesk::registry::kNoHandle;
    EXPECT_EQ(vesk::registry::CreateKey(key, "Sub", Access::AllAccess, &child), vesk::registry::kSuccess);
    vesk::registry::CloseKey(child);
  }  // dropped without Commit
  std::uint32_t size = 0;
  EXPECT_EQ(vesk::registry::QueryValue(key, "A", nullptr, nullptr, &size), vesk::registry::kFileNotFound);
  vesk::registry::Handle child = vesk::registry::kNoHandle;
  EXPECT_EQ(vesk::registry::OpenKey(key, "Sub", Access::Read, &child), vesk::registry::kFileNotFound);
  {
    vesk::registry::WriteBatch batch(vesk::registry::HKEY_CURRENT_USER);
    EXPECT_EQ(vesk::registry::SetNumber(key, "A", 1), vesk::registry::kSuccess);
    EXPECT_EQ(batch.Commit(), vesk::registry::kSuccess);
  }
  // The same write that vanished with the dropped batch is there after a commit.
  EXPECT_EQ(vesk::registry::QueryValue(key, "A", nullptr, nullptr, &size), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, FilesWithOurIdButAnotherLayoutAreRefusedAndNeverWritten) {
  struct Fixture {
    const char* name;
    std::string sql;
  };
  const std::string v1 = kLayoutV1;
  // Each fixture spoils one thing about the store. The added SQL runs after the layout, so its
  // user_version replaces the 1 that the layout has set.
  const Fixture fixtures[] = {
      {"no tables", "CREATE TABLE notes(x); PRAGMA application_id = 1447383883; PRAGMA user_version = 1;"},
      {"another layout version", v1 + "PRAGMA user_version = 2;"},
      {"no layout version", v1 + "PRAGMA user_version = 0;"},
      {"no unique index on the values", v1 + "DROP INDEX vals_by_name;"},
      {"a table without a column", v1 + "DROP TABLE keys; CREATE TABLE keys(id INTEGER PRIMARY KEY, parent, name);"},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    vesk::registry::ResetForTesting();
    std::filesystem::remove(store_.dir() / "user.db");
    RunSql(store_.dir() / "user.db", fixture.sql);
    const std::string before = FileBytes(store_.dir() / "user.db");
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    std::uint32_t size = 0;
    std::string name;
    // Creating, opening, writing, reading and listing are each tried, because any of them may be
    // the first call a program makes on the file.
    EXPECT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), vesk::registry::kRegistryCorrupt);
    EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software", Access::Read, &key), vesk::registry::kRegistryCorrupt);
    EXPECT_EQ(vesk::registry::SetNumber(vesk::registry::HKEY_CURRENT_USER, "X", 1), vesk::registry::kRegistryCorrupt);
    EXPECT_EQ(vesk::registry::QueryValue(vesk::registry::HKEY_CURRENT_USER, "X", nullptr, nullptr, &size), vesk::registry::kRegistryCorrupt);
    EXPECT_EQ(vesk::registry::EnumKey(vesk::registry::HKEY_CURRENT_USER, 0, &name), vesk::registry::kRegistryCorrupt);
    vesk::registry::ResetForTesting();
    EXPECT_EQ(FileBytes(store_.dir() / "user.db"), before);
    // The file was not in WAL mode, so a log beside it would mean that opening had begun to change
    // it before refusing it.
    EXPECT_FALSE(std::filesystem::exists(store_.dir() / "user.db-wal"));
  }
}

TEST_F(RegistryTest, AStatementThatFailsToPrepareIsPreparedAgainLater) {
  vesk::registry::Handle key = Create("Software\\Kept");
  ASSERT_EQ(vesk::registry::SetNumber(key, "N", 1), vesk::registry::kSuccess);
  // Another program takes the values away while the store is open...
  RunSql(store_.dir() / "user.db", "ALTER TABLE vals RENAME TO gone;");
  // This is the test's first DeleteValue, so the statement it needs is first asked for while the
  // table is away.
  EXPECT_EQ(vesk::registry::DeleteValue(key, "Other"), vesk::registry::kRegistryCorrupt);
  // ...and gives them back.
  RunSql(store_.dir() / "user.db", "ALTER TABLE gone RENAME TO vals;");
  // The same call now gives the plain answer for a value that is not there, so the earlier failure
  // was not kept.
  EXPECT_EQ(vesk::registry::DeleteValue(key, "Other"), vesk::registry::kFileNotFound);
  EXPECT_EQ(vesk::registry::DeleteValue(key, "N"), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

// Syncs are counted in the layer between SQLite and the disk, since a write may be called
// confirmed once it has been synced.
TEST_F(RegistryTest, EveryConfirmedWriteIsSyncedAndABatchOnce) {
  vesk::registry::Handle key = Create("Software\\Durable");
  testsupport::CountingVfs vfs;
  vesk::registry::ResetForTesting();  // reopened through the counting layer
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Durable", Access::AllAccess, &key), vesk::registry::kSuccess);
  vfs.ResetCounts();
  ASSERT_EQ(vesk::registry::SetNumber(key, "One", 1), vesk::registry::kSuccess);
  EXPECT_EQ(vfs.syncs(), 2) << "the first write into a new log syncs its header too";

  vfs.ResetCounts();
  // With the log's header on the disk, a single write costs one sync from here on.
  ASSERT_EQ(vesk::registry::SetNumber(key, "Two", 2), vesk::registry::kSuccess);
  EXPECT_EQ(vfs.syncs(), 1);

  vfs.ResetCounts();
  // The value already holds this number, so the call succeeds without touching the disk.
  ASSERT_EQ(vesk::registry::SetNumber(key, "One", 1), vesk::registry::kSuccess);
  EXPECT_EQ(vfs.syncs(), 0) << "storing what is there writes nothing";

  vfs.ResetCounts();
  {
    vesk::registry::WriteBatch batch(key);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(vesk::registry::SetNumber(key, "N" + std::to_string(i), i), vesk::registry::kSuccess);
    // None of the 50 writes syncs by itself. Commit then makes them durable with one sync, where
    // writing them singly would take 50.
    EXPECT_EQ(vfs.syncs(), 0);
    EXPECT_EQ(batch.Commit(), vesk::registry::kSuccess);
  }
  EXPECT_EQ(vfs.syncs(), 1);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, AReadBatchReadsUnderOneLockAndLetsItsOwnWritesLand) {
  vesk::registry::Handle key = Create("Software\\Reads");
  for (int i = 0; i < 100; ++i) vesk::registry::SetNumber(key, "N" + std::to_string(i), i);
  testsupport::CountingVfs vfs;
  vesk::registry::ResetForTesting();
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Reads", Access::AllAccess, &key), vesk::registry::kSuccess);
  ASSERT_EQ(vesk::registry::SetNumber(key, "Warm", 1), vesk::registry::kSuccess);  // the log's first write syncs twice
  std::uint32_t size = 0;
  vfs.ResetCounts();
  // Without a buffer the call asks just for the size, which is enough to make it look the value
  // up.
  for (int i = 0; i < 100; ++i) vesk::registry::QueryValue(key, "N" + std::to_string(i), nullptr, nullptr, &size);
  const int locksAlone = vfs.shmLocks();
  vfs.ResetCounts();
  {
    vesk::registry::ReadBatch batch(key);
    ASSERT_EQ(batch.status(), vesk::registry::kSuccess);
    for (int i = 0; i < 100; ++i) vesk::registry::QueryValue(key, "N" + std::to_string(i), nullptr, nullptr, &size);
    // The bound of 4 stands against 100 reads, so locks cannot be taken for each read. The count
    // of the reads made singly goes into the message for comparison.
    EXPECT_LE(vfs.shmLocks(), 4) << "against " << locksAlone << " for the reads one by one";
    // A write in the middle is on the disk when it returns.
    vfs.ResetCounts();
    EXPECT_EQ(vesk::registry::SetNumber(key, "Written", 1), vesk::registry::kSuccess);
    // An open read batch must not delay the sync of a write made inside it, and the read that
    // follows must see that write.
    EXPECT_EQ(vfs.syncs(), 1);
    EXPECT_EQ(vesk::registry::QueryValue(key, "Written", nullptr, nullptr, &size), vesk::registry::kSuccess);
  }
  vesk::registry::ResetForTesting();
  // The value is looked up in the file itself, which shows that the end of the read batch did not
  // undo the write.
  EXPECT_EQ(QuerySql(store_.dir() / "user.db", "SELECT count(*) FROM vals WHERE name = 'Written'"), 1);
}

TEST_F(RegistryTest, ABatchHoldsOtherThreadsOffAndNeverSwallowsTheirWrites) {
  vesk::registry::Handle key = Create("Software\\Threads");
  std::atomic<bool> written = false;
  // The thread is declared outside the block so that it can be joined after the batch has ended.
  // Joining it inside would hang: it waits for the batch, and the batch would wait for it.
  std::thread other;
  {
    vesk::registry::WriteBatch batch(key);
    ASSERT_EQ(vesk::registry::SetNumber(key, "Mine", 1), vesk::registry::kSuccess);
    other = std::thread([&] {
      EXPECT_EQ(vesk::registry::SetNumber(key, "Theirs", 2), vesk::registry::kSuccess);
      written = true;
    });
    // Until it waits for the batch, or has written past it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends once the other thread is seen waiting, once it has written, or after 10
    // seconds. The two checks below then tell which of these it was, so a fault shows as a failure
    // and not as a hang.
    while (ThreadsWaitingForTesting() == 0 && !written && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    EXPECT_FALSE(written) << "the other thread wrote into the open batch";
    EXPECT_EQ(ThreadsWaitingForTesting(), 1) << "the other thread is not waiting for the batch";
  }  // dropped: only this thread's write goes
  other.join();
  std::uint32_t size = 0;
  EXPECT_EQ(vesk::registry::QueryValue(key, "Mine", nullptr, nullptr, &size), vesk::registry::kFileNotFound);
  // The other thread's write waited and came after the batch, so it stays although the batch was
  // dropped.
  EXPECT_EQ(vesk::registry::QueryValue(key, "Theirs", nullptr, nullptr, &size), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, AStoreThatHitAPassingErrorIsOpenedAgainAtTheNextCall) {
  vesk::registry::CloseKey(Create("Software\\Later"));
  testsupport::CountingVfs vfs;
  vesk::registry::ResetForTesting();
  // The number is large so that the reads keep failing until it is set back to 0 below.
  vfs.FailReads(1000000);
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  // The code is that of a failed read and not kRegistryCorrupt: a passing fault of the disk must
  // not be taken for a damaged file.
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Later", Access::Read, &key), vesk::registry::kRegistryIoFailed);
  vfs.FailReads(0);
  // There is no reset before this call, so the registry itself has to try the store again after
  // the failure.
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Later", Access::Read, &key), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, NamesPathsAndValuesHaveLimits) {
  std::string japanese255;
  // The character takes 3 bytes in UTF-8, so the name has 255 characters in 765 bytes. That it is
  // accepted below shows that the limit counts characters and not bytes.
  for (int i = 0; i < 255; ++i) japanese255 += "鍵";
  // The byte 0xFF does not occur in UTF-8, so the name cannot be valid text.
  const std::string bad = "bad\xff" "name";
  const std::vector<std::uint8_t> mebibyte(vesk::registry::kMaxValueSize, 'x');
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  struct KeyCase {
    std::string path;
    Code create;
    Code open;  // nothing refused was made
  };
  // A path that is too deep is refused by opening and creating alike. A single name that is too
  // long or not valid UTF-8 is refused by creating, while opening it just finds nothing.
  for (const KeyCase& c : {KeyCase{DeepPath(512), vesk::registry::kSuccess, vesk::registry::kSuccess},
                           KeyCase{DeepPath(513), vesk::registry::kInvalidParameter, vesk::registry::kInvalidParameter},
                           KeyCase{"Software\\" + japanese255, vesk::registry::kSuccess, vesk::registry::kSuccess},
                           KeyCase{"Software\\" + japanese255 + "x", vesk::registry::kInvalidParameter, vesk::registry::kFileNotFound},
                           KeyCase{"Software\\" + bad, vesk::registry::kInvalidParameter, vesk::registry::kFileNotFound}}) {
    // The trace is cut to 40 bytes because the deepest path here is more than a thousand long.
    SCOPED_TRACE(c.path.substr(0, 40));
    EXPECT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_CURRENT_USER, c.path, Access::AllAccess, &key), c.create);
    vesk::registry::CloseKey(key);
    EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, c.path, Access::Read, &key), c.open);
    vesk::registry::CloseKey(key);
  }
  // The depth counts from the root, whichever handle a path starts at.
  vesk::registry::Handle deep = vesk::registry::kNoHandle;
  // The path of 500 levels exists because the first case above made 512 levels of the same name.
  // From there 12 more reach 512 and are allowed, and 13 would make 513.
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, DeepPath(500), Access::AllAccess, &deep), vesk::registry::kSuccess);
  EXPECT_EQ(vesk::registry::CreateKey(deep, DeepPath(12), Access::AllAccess, &key), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
  EXPECT_EQ(vesk::registry::CreateKey(deep, DeepPath(13), Access::AllAccess, &key), vesk::registry::kInvalidParameter);
  vesk::registry::CloseKey(deep);

  vesk::registry::Handle values = Create("Software\\Values");
  struct ValueCase {
    const char* what;
    std::string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    Code code;
  };
  // The three bytes E3 81 82 are one valid UTF-8 character between two NULs, so the check of a
  // text must go on past the first NUL and accept what follows.
  const std::vector<std::uint8_t> textWithNuls = {'a', 0, 0xE3, 0x81, 0x82, 0};
  const std::vector<std::uint8_t> mebibytePlus(vesk::registry::kMaxValueSize + 1, 'x');
  // The order matters for the two cases named T: the refused text comes first, while no such value
  // exists. After the accepted one, the query would find that value and the check for
  // kFileNotFound would fail.
  for (const ValueCase& c : {ValueCase{"a name of 255 characters", std::string(255, 'n'), vesk::registry::REG_DWORD, {1, 0, 0, 0}, vesk::registry::kSuccess},
                             ValueCase{"a name of 256", std::string(256, 'n'), vesk::registry::REG_DWORD, {1, 0, 0, 0}, vesk::registry::kInvalidParameter},
                             ValueCase{"a name not UTF-8", bad, vesk::registry::REG_DWORD, {1, 0, 0, 0}, vesk::registry::kInvalidParameter},
                             ValueCase{"a text not UTF-8", "T", vesk::registry::REG_SZ, {'a', 0xFF, 0}, vesk::registry::kInvalidParameter},
                             ValueCase{"a text holding NULs", "T", vesk::registry::REG_SZ, textWithNuls, vesk::registry::kSuccess},
                             ValueCase{"any bytes in a number", "D", vesk::registry::REG_DWORD, {0xFF, 0xFE, 0xFD, 0xFC}, vesk::registry::kSuccess},
                             ValueCase{"1 MiB", "Big", 3, mebibyte, vesk::registry::kSuccess},
                             ValueCase{"1 MiB and a byte", "Bigger", 3, mebibytePlus, vesk::registry::kInvalidParameter}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vesk::registry::SetValue(values, c.name, c.type, c.data.data(), static_cast<std::uint32_t>(c.data.size())), c.code);
    std::uint32_t size = 0;
    // A refused value must not be there afterwards, not even in part.
    EXPECT_EQ(vesk::registry::QueryValue(values, c.name, nullptr, nullptr, &size), c.code == kSuccess ? kSuccess : vesk::registry::kFileNotFound);
  }
  vesk::registry::CloseKey(values);
}

TEST_F(RegistryTest, TreesDeeperThanTheLimitFromOlderFilesAreReadWithoutRecursion) {
  vesk::registry::CloseKey(Create("Software"));
  vesk::registry::ResetForTesting();
  // 50,000 levels, as an older version let a tool make them.
  RunSql(store_.dir() / "user.db",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
         "INSERT INTO keys(id, parent, name, fold) SELECT 1000 + i, CASE i WHEN 1 THEN 1 ELSE 999 + i END, 'd', 'd' "
         "FROM n;");
  // In the SQL above, level 1 has id 1001 under the root, whose id is 1. Level 2 has id 1002 under
  // 1001, and so on down to id 51000, one chain without branches.
  vesk::registry::Handle top = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "d", Access::Read, &top), vesk::registry::kSuccess);
  std::vector<vesk::registry::TreeKey> keys;
  // The caller's limit counts here and may lie above the 512 levels allowed for new keys. Depths 0
  // to 600 make 601 entries, and in a single chain the last one is the deepest.
  ASSERT_EQ(vesk::registry::ReadTree(top, 600, &keys), vesk::registry::kSuccess);
  ASSERT_EQ(keys.size(), 601u);
  EXPECT_EQ(keys.back().depth, 600);
  EXPECT_EQ(keys.back().name, "d");
  vesk::registry::CloseKey(top);
  EXPECT_EQ(vesk::registry::DeleteKey(vesk::registry::HKEY_CURRENT_USER, "d"), vesk::registry::kSuccess);
  // What remains is the root and Software: deleting the top key removed all 50,000 levels below
  // the root.
  EXPECT_EQ(QuerySql(store_.dir() / "user.db", "SELECT count(*) FROM keys"), 2);
}

TEST_F(RegistryTest, ReadTreeGivesTheSubtreeDepthFirstInTreeOrder) {
  // The keys are made out of alphabetical order on purpose: Zeta before Alpha, and Deep before
  // Also.
  for (const char* path : {"Software\\T\\Zeta\\Deep", "Software\\T\\Alpha", "Software\\T\\Zeta\\Also"}) {
    vesk::registry::Handle key = Create(path);
    // Each of the three lowest keys gets one value. Zeta is made along the way and has none, which
    // the string below shows as (0).
    vesk::registry::SetNumber(key, "At", 1);
    vesk::registry::CloseKey(key);
  }
  vesk::registry::Handle t = Create("Software\\T");
  vesk::registry::SetText(t, "Own", "x");
  std::vector<vesk::registry::TreeKey> keys;
  ASSERT_EQ(vesk::registry::ReadTree(t, vesk::registry::kMaxKeyDepth, &keys), vesk::registry::kSuccess);
  std::string shown;
  for (const TreeKey& key : keys)
    shown += std::to_string(key.depth) + key.name + "(" + std::to_string(key.values.size()) + ") ";
  // Each entry shows depth, name and number of values. The starting key comes first, at depth 0
  // and without a name; a key's children follow it before its next sibling, in the order they were
  // made.
  EXPECT_EQ(shown, "0(1) 1Zeta(0) 2Deep(1) 2Also(1) 1Alpha(1) ");
  ASSERT_EQ(vesk::registry::ReadTree(t, 1, &keys), vesk::registry::kSuccess);
  // A limit of 1 gives the starting key, Zeta and Alpha. The list held five entries before the
  // call, so ReadTree replaces its contents and does not add to them.
  EXPECT_EQ(keys.size(), 3u);
  vesk::registry::CloseKey(t);
}

// With ShowEmpty a missing store reads as empty and no file is made, with CreateEmpty a write
// makes one without any keys, and without a setting the store comes with its Software key.
TEST_F(RegistryTest, MissingStoreFilesAreMadeOnlyAsAsked) {
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  vesk::registry::SetMissingStore(MissingStore::ShowEmpty);
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software", Access::Read, &key), vesk::registry::kFileNotFound);
  EXPECT_EQ(vesk::registry::SetNumber(vesk::registry::HKEY_LOCAL_MACHINE, "X", 1), vesk::registry::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_empty(store_.dir()));

  // The reset has to come before SetMissingStore, since it also puts that setting back to the
  // programs' way.
  vesk::registry::ResetForTesting();
  vesk::registry::SetMissingStore(MissingStore::CreateEmpty);
  ASSERT_EQ(vesk::registry::SetNumber(vesk::registry::HKEY_CURRENT_USER, "X", 1), vesk::registry::kSuccess);
  EXPECT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software", Access::Read, &key), vesk::registry::kFileNotFound);

  vesk::registry::ResetForTesting();  // back to the programs' way
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software", Access::Read, &key), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, StoredSpellingsAreReturned) {
  vesk::registry::CloseKey(Create("Software\\MixedCase\\Inner"));
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "SOFTWARE\\mixedcase\\INNER", Access::AllAccess, &key), vesk::registry::kSuccess);
  std::string path;
  ASSERT_EQ(vesk::registry::QueryKeyPath(key, &path), vesk::registry::kSuccess);
  // The path runs from below the root, without the root's own name, and each level has the
  // spelling it was made with, not the one it was opened by.
  EXPECT_EQ(path, "Software\\MixedCase\\Inner");
  ASSERT_EQ(vesk::registry::SetText(key, "ValueName", "v"), vesk::registry::kSuccess);
  vesk::registry::Value value;
  ASSERT_EQ(vesk::registry::GetValue(key, "VALUENAME", &value), vesk::registry::kSuccess);
  EXPECT_EQ(value.name, "ValueName");
  EXPECT_EQ(value.type, vesk::registry::REG_SZ);
  // GetValue hands out the stored bytes, so the data of a text includes its terminator.
  EXPECT_EQ(value.data, (std::vector<std::uint8_t>{'v', 0}));
  EXPECT_EQ(vesk::registry::GetValue(key, "Missing", &value), vesk::registry::kFileNotFound);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, FilesOfEarlierVersionsOpenAndLargeDeletesGiveTheSpaceBack) {
  // The SQL relies on the ids given in order: the root is 1, Software becomes 2 and Old becomes 3,
  // which is why the value is put under key 3. Its data 07 00 00 00 is the number 7 with the low
  // byte first.
  const auto file = store_.dir() / "user.db";
  RunSql(file, std::string("PRAGMA journal_mode = WAL;") + kLayoutV1 +
                   "INSERT INTO keys(parent, name, fold) VALUES (2, 'Old', 'old');"
                   "INSERT INTO vals(key, name, fold, type, data) VALUES (3, 'Kept', 'kept', 4, x'07000000');");
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Old", Access::AllAccess, &key), vesk::registry::kSuccess);
  std::uint8_t number[4] = {};
  std::uint32_t size = 4;
  ASSERT_EQ(vesk::registry::QueryValue(key, "Kept", nullptr, number, &size), vesk::registry::kSuccess);
  EXPECT_EQ(number[0], 7);

  const std::vector<std::uint8_t> mebibyte(vesk::registry::kMaxValueSize, 'x');
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(vesk::registry::SetValue(key, name, 3, mebibyte.data(), vesk::registry::kMaxValueSize), vesk::registry::kSuccess);
  // The file is measured after a reset, because until then the values may still lie in the log.
  vesk::registry::ResetForTesting();
  EXPECT_GT(std::filesystem::file_size(file), 3u * vesk::registry::kMaxValueSize);
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_CURRENT_USER, "Software\\Old", Access::AllAccess, &key), vesk::registry::kSuccess);
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(vesk::registry::DeleteValue(key, name), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
  vesk::registry::ResetForTesting();
  // Deleting rows in SQLite at first just marks their pages as free inside the file. A size below
  // 64 KiB after more than 3 MiB shows that the space went back to the file system.
  EXPECT_LT(std::filesystem::file_size(file), 64u * 1024);
  // The one value left is Kept, which came with the older file.
  EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM vals"), 1);
}

TEST_F(RegistryTest, TheWriteAheadLogStaysSmall) {
  vesk::registry::Handle key = Create("Software\\Busy");
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    // The 300 names are written ten times each. A name comes round every 300 steps, and as 300 is
    // no multiple of 7 its text has another length each time, so no write is skipped for storing
    // what is already there.
    ASSERT_EQ(vesk::registry::SetText(key, "V" + std::to_string(i % 300), std::string(100 + i % 7, 'v')), vesk::registry::kSuccess);
    // The log is measured every 100 writes and the largest size kept, since a log that grew and
    // was cut back would look small at the end.
    if (i % 100 == 0) largest = std::max(largest, std::filesystem::file_size(store_.dir() / "user.db-wal"));
  }
  EXPECT_LT(largest, 1024u * 1024);
  vesk::registry::CloseKey(key);
}

TEST_F(RegistryTest, MachineWideTreeIsReadableByEveryUserAndRefusesTheirWrites) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to make the tree and switch to another user";
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &key), vesk::registry::kSuccess);
  ASSERT_EQ(vesk::registry::SetText(key, "Version", "2.10"), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
  // A rollback journal leaves nothing beside the file that a reader needs.
  EXPECT_FALSE(std::filesystem::exists(store_.dir() / "machine.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(store_.dir() / "machine.db-shm"));
  vesk::registry::ResetForTesting();
  // The fixture's folder is opened to others for entering and reading, as a machine-wide folder
  // is, but not for writing.
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0755));
  const std::string before = FileBytes(store_.dir() / "machine.db");

  // A failed EXPECT in the child would not reach the parent, so the checks return a number each,
  // and the parent compares the status with 0.
  const int status = AsOrdinaryUser([] {
    vesk::registry::Handle vendor = vesk::registry::kNoHandle, other = vesk::registry::kNoHandle;
    if (vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::Read, &vendor) != vesk::registry::kSuccess) return 1;
    char text[8] = {};
    std::uint32_t size = sizeof text;
    if (vesk::registry::QueryValue(vendor, "Version", nullptr, reinterpret_cast<std::uint8_t*>(text), &size) != vesk::registry::kSuccess ||
        std::string(text) != "2.10")
      return 2;
    // The same handle has just been read from, so the refusal concerns the write alone.
    if (vesk::registry::SetText(vendor, "Version", "9.99") != vesk::registry::kAccessDenied) return 3;
    if (vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &other) != vesk::registry::kAccessDenied) return 4;
    if (vesk::registry::CreateKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor\\New", Access::AllAccess, &other) != vesk::registry::kAccessDenied) return 5;
    if (vesk::registry::SetNumber(vesk::registry::HKEY_LOCAL_MACHINE, "X", 1) != vesk::registry::kAccessDenied) return 6;
    if (vesk::registry::DeleteKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vendor") != vesk::registry::kAccessDenied) return 7;
    return 0;
  });
  // The mode is put back before the checks; both are EXPECTs and run even if the first one fails.
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0700));
  EXPECT_EQ(status, 0);
  // Refused writes must not leave a trace in the file, so it is compared byte for byte with its
  // state before the child ran.
  EXPECT_EQ(FileBytes(store_.dir() / "machine.db"), before);
}

}  // namespace
