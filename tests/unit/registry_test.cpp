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

using namespace registry;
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
  std::string path = "k";
  for (int i = 1; i < depth; ++i) path += "\\k";
  return path;
}

// Runs `child` in a forked process as the unprivileged user 65534 and
// returns its exit status; the child exits with the number of its first
// failed check.
int AsOrdinaryUser(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    registry::ResetForTesting();
    _exit(child());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

class RegistryTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;

  Handle Create(std::string_view path, std::uint32_t* disposition = nullptr) {
    Handle key = kNoHandle;
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, path, Access::AllAccess, &key, disposition), kSuccess);
    return key;
  }
};

TEST_F(RegistryTest, AnswersLikeThePlatform) {
  std::uint32_t disposition = 0;
  Handle key = Create("Software\\Test", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  Handle again = Create("Software\\Test", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  Handle missing = 0x1234;
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Missing", Access::Read, &missing), kFileNotFound);
  EXPECT_EQ(missing, kNoHandle);

  std::uint8_t buffer[300];
  std::uint32_t size = sizeof buffer;
  EXPECT_EQ(QueryValue(key, "Nothing", nullptr, buffer, &size), kFileNotFound);

  struct TextCase {
    std::string text;
    std::uint32_t bufferSize;
    Code code;
    std::uint32_t reportedSize;
  };
  const TextCase textCases[] = {
      {std::string(259, 'a'), 260, kSuccess, 260},
      {std::string(260, 'b'), 260, kMoreData, 261},
      {"abcdefgh", 4, kMoreData, 9},
  };
  for (const auto& c : textCases) {
    ASSERT_EQ(SetText(key, "Text", c.text), kSuccess);
    std::memset(buffer, 0xEE, sizeof buffer);
    size = c.bufferSize;
    std::uint32_t type = 0;
    EXPECT_EQ(QueryValue(key, "Text", &type, buffer, &size), c.code) << c.text.size();
    EXPECT_EQ(size, c.reportedSize) << c.text.size();
    EXPECT_EQ(type, REG_SZ);
    if (c.code == kSuccess) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), c.text);
    } else {
      EXPECT_EQ(buffer[0], 0xEE) << "a failed read must leave the buffer untouched";
    }
  }

  // A number into a 2-byte buffer; a text read as a number is not type-checked.
  ASSERT_EQ(SetNumber(key, "Number", 10), kSuccess);
  size = 2;
  EXPECT_EQ(QueryValue(key, "Number", nullptr, buffer, &size), kMoreData);
  EXPECT_EQ(size, 4u);
  ASSERT_EQ(SetText(key, "Short", "abc"), kSuccess);
  std::uint8_t number[4] = {};
  size = 4;
  EXPECT_EQ(QueryValue(key, "Short", nullptr, number, &size), kSuccess);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ((std::array<std::uint8_t, 4>{number[0], number[1], number[2], number[3]}),
            (std::array<std::uint8_t, 4>{0x61, 0x62, 0x63, 0x00}));

  // A text stored without its terminator gets one; the size stays the stored one.
  const std::uint8_t raw[] = {'x', 'y', 'z'};
  ASSERT_EQ(SetValue(key, "Raw", REG_SZ, raw, 3), kSuccess);
  std::memset(buffer, 0xEE, sizeof buffer);
  size = sizeof buffer;
  EXPECT_EQ(QueryValue(key, "Raw", nullptr, buffer, &size), kSuccess);
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "xyz");

  EXPECT_EQ(CloseKey(again), kSuccess);
  EXPECT_EQ(CloseKey(key), kSuccess);
}

TEST_F(RegistryTest, RefusesBadHandlesAndReadOnlyWrites) {
  Handle key = Create("Software\\Test");
  Handle closed = Create("Software\\Other");
  ASSERT_EQ(CloseKey(closed), kSuccess);
  std::uint8_t buffer[8];
  for (Handle bad : {Handle{0}, closed, Handle{0xDEAD0}}) {
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(QueryValue(bad, "X", nullptr, buffer, &size), kInvalidHandle) << bad;
    EXPECT_EQ(SetNumber(bad, "X", 1), kInvalidHandle) << bad;
    EXPECT_EQ(CloseKey(bad), kInvalidHandle) << bad;
  }
  Handle reader = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Test", Access::Read, &reader), kSuccess);
  EXPECT_EQ(SetNumber(reader, "X", 1), kAccessDenied);
  CloseKey(reader);
  CloseKey(key);
}

TEST_F(RegistryTest, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  Handle key = Create("Software\\MixedCase");
  std::uint32_t disposition = 0;
  Handle same = Create("SOFTWARE\\mixedcase", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(SetText(key, "ValueName", "one"), kSuccess);
  ASSERT_EQ(SetText(same, "VALUENAME", "two"), kSuccess);

  Value value;
  ASSERT_EQ(EnumValue(key, 0, &value), kSuccess);
  EXPECT_EQ(value.name, "ValueName");
  EXPECT_STREQ(reinterpret_cast<const char*>(value.data.data()), "two");
  EXPECT_EQ(EnumValue(key, 1, &value), kNoMoreItems);
  std::string name;
  Handle software = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "software", Access::Read, &software), kSuccess);
  ASSERT_EQ(EnumKey(software, 0, &name), kSuccess);
  EXPECT_EQ(name, "MixedCase");
  CloseKey(software);
  CloseKey(same);
  CloseKey(key);
}

TEST_F(RegistryTest, HandleToADeletedKeyAnswersKeyDeleted) {
  Handle key = Create("Software\\Doomed\\Child");
  ASSERT_EQ(SetNumber(key, "N", 1), kSuccess);
  Handle software = Create("Software");
  ASSERT_EQ(DeleteKey(software, "Doomed"), kSuccess);
  std::uint8_t buffer[4];
  std::uint32_t size = 4;
  EXPECT_EQ(QueryValue(key, "N", nullptr, buffer, &size), kKeyDeleted);
  EXPECT_EQ(SetNumber(key, "N", 2), kKeyDeleted);
  // A new key of the same name is another key.
  Handle reborn = Create("Software\\Doomed\\Child");
  EXPECT_EQ(SetNumber(key, "N", 3), kKeyDeleted);
  CloseKey(reborn);
  CloseKey(key);
  CloseKey(software);
}

TEST_F(RegistryTest, StoreFilesArePrivateToTheUser) {
  Handle key = Create("Software\\Private");
  CloseKey(key);
  const auto folder = store_.dir() / "user-home";
  // A folder made open by something else is narrowed too.
  std::filesystem::create_directories(folder / "vesk");
  std::filesystem::permissions(folder / "vesk", std::filesystem::perms(0755));
  registry::ResetForTesting();
  unsetenv("VESK_REGISTRY_DIR");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Private", Access::AllAccess, &key), kSuccess);
  CloseKey(key);
  struct stat info {};
  ASSERT_EQ(stat((folder / "vesk").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder / "vesk/registry.db").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  registry::ResetForTesting();
  unsetenv("XDG_CONFIG_HOME");
  setenv("VESK_REGISTRY_DIR", store_.dir().c_str(), 1);
}

// Without HOME or XDG_CONFIG_HOME, or with a relative one, the per-user
// tree stays in the user's own home, never in a folder others share.
TEST_F(RegistryTest, ThePerUserTreeIsAlwaysInTheUsersOwnHome) {
  const std::string passwdHome = getpwuid(geteuid())->pw_dir;
  const char* saved = std::getenv("HOME");
  const std::string home = saved ? saved : "";
  unsetenv("VESK_REGISTRY_DIR");
  struct Case {
    const char* config;
    const char* home;
    std::string expected;
  };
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
    EXPECT_EQ(StorePath(HKEY_CURRENT_USER), c.expected) << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
  }
  unsetenv("XDG_CONFIG_HOME");
  saved ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
  setenv("VESK_REGISTRY_DIR", store_.dir().c_str(), 1);
}

TEST_F(RegistryTest, ForeignOrDamagedFilesAreRefusedAndLeftAsTheyAre) {
  const std::string foreign = "this is somebody's notes, not a key tree\n";
  std::string truncated;
  {
    Handle key = Create("Software\\Vesk");
    for (int i = 0; i < 200; ++i) SetText(key, "V" + std::to_string(i), std::string(100, 'x'));
    CloseKey(key);
    registry::ResetForTesting();  // checkpoints the WAL into the file
    std::ifstream in(store_.dir() / "user.db", std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2);
  }
  for (const std::string& contents : {foreign, truncated}) {
    registry::ResetForTesting();
    std::filesystem::remove(store_.dir() / "user.db-wal");
    std::filesystem::remove(store_.dir() / "user.db-shm");
    { std::ofstream(store_.dir() / "user.db", std::ios::binary | std::ios::trunc) << contents; }
    Handle key = kNoHandle;
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), kRegistryCorrupt);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software", Access::Read, &key), kRegistryCorrupt);
    EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, "X", 1), kRegistryCorrupt);
    registry::ResetForTesting();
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
  const Leftover leftovers[] = {
      {"a blank WAL file", "PRAGMA journal_mode = WAL;", true},
      {"a blank file", "PRAGMA user_version = 0;", true},
      {"another program's id", "PRAGMA application_id = 7;", false},
      {"another program's table", "CREATE TABLE notes(x);", false},
      {"a layout version without tables", "PRAGMA user_version = 3;", false},
  };
  for (const Leftover& leftover : leftovers) {
    SCOPED_TRACE(leftover.name);
    registry::ResetForTesting();
    for (const char* name : {"user.db", "user.db-wal", "user.db-shm"}) std::filesystem::remove(store_.dir() / name);
    RunSql(file, leftover.sql);
    const std::string before = FileBytes(file);
    Handle key = kNoHandle;
    if (leftover.ours) {
      ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), kSuccess);
      CloseKey(key);
      registry::ResetForTesting();
      EXPECT_EQ(QuerySql(file, "PRAGMA application_id"), 0x5645534B);
      EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM keys WHERE name = 'Vesk'"), 1);
    } else {
      EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), kRegistryCorrupt);
      registry::ResetForTesting();
      EXPECT_EQ(FileBytes(file), before);
    }
  }
}

// A per-user tree that another user owns would run that user's commands as
// ours: it is refused as access denied and never read.
TEST_F(RegistryTest, APerUserTreeOwnedByAnotherUserIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  Handle key = Create("Software\\Theirs");
  CloseKey(key);
  registry::ResetForTesting();
  const auto file = store_.dir() / "user.db";
  for (const std::filesystem::path& owned : {file, store_.dir()}) {
    SCOPED_TRACE(owned.string());
    ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Theirs", Access::Read, &key), kAccessDenied);
    EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, "X", 1), kAccessDenied);
    // The machine-wide tree is root's by design and stays readable.
    EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "Software", Access::Read, &key), kSuccess);
    CloseKey(key);
    registry::ResetForTesting();
    ASSERT_EQ(chown(owned.c_str(), 0, 0), 0);
  }
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Theirs", Access::Read, &key), kSuccess);
  CloseKey(key);
}

// Another program holding the write lock fails a write after the wait that
// the program set, and a batch that cannot begin lets nothing run alone.
TEST_F(RegistryTest, AWriteWaitsForABusyStoreOnlyAsLongAsSet) {
  Handle key = Create("Software\\Busy");
  registry::SetBusyWait(300);
  {
    testsupport::WriteLockHolder other(store_.dir() / "user.db");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SetNumber(key, "A", 1), kBusy);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    WriteBatch batch(key);
    EXPECT_EQ(batch.status(), kBusy);
    int ran = 0;
    EXPECT_EQ(Transact(key, [&] { return ++ran, kSuccess; }), kBusy);
    EXPECT_EQ(ran, 0);
    std::uint32_t size = 0;
    EXPECT_EQ(QueryValue(key, "A", nullptr, nullptr, &size), kFileNotFound) << "reads go on";
  }
  EXPECT_EQ(SetNumber(key, "A", 1), kSuccess);
  registry::SetBusyWait(kDefaultBusyWaitMs);
  CloseKey(key);
}

TEST_F(RegistryTest, MachineWideTreeRefusesAnOrdinaryUser) {
  // A child without rights on the store's folder, as an ordinary user is.
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0755));
  pid_t child = fork();
  if (child == 0) {
    if (getuid() == 0 && setuid(65534) != 0) _exit(90);
    if (getuid() != 0) chmod(store_.dir().c_str(), 0555);
    Handle software = kNoHandle, key = kNoHandle;
    if (OpenKey(HKEY_LOCAL_MACHINE, "Software", Access::AllAccess, &software) != kAccessDenied) _exit(91);
    if (CreateKey(HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &key) != kAccessDenied) _exit(92);
    if (OpenKey(HKEY_LOCAL_MACHINE, "Software", Access::Read, &software) != kSuccess) _exit(93);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  chmod(store_.dir().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  Handle key = Create("Software\\Shared");
  CloseKey(key);
  registry::ResetForTesting();
  auto writer = [](char prefix) {
    registry::ResetForTesting();
    Handle key = kNoHandle;
    if (CreateKey(HKEY_CURRENT_USER, "Software\\Shared", Access::AllAccess, &key)) _exit(1);
    for (int i = 0; i < 500; ++i)
      if (SetNumber(key, std::string(1, prefix) + std::to_string(i), i)) _exit(2);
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
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Shared", Access::Read, &key), kSuccess);
  int count = 0;
  Value value;
  while (EnumValue(key, static_cast<std::uint32_t>(count), &value) == kSuccess) ++count;
  EXPECT_EQ(count, 1000);
  CloseKey(key);
}

TEST_F(RegistryTest, AKilledWriterLeavesEveryConfirmedWrite) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    registry::ResetForTesting();
    Handle key = kNoHandle;
    if (CreateKey(HKEY_CURRENT_USER, "Software\\Crash", Access::AllAccess, &key)) _exit(1);
    for (int i = 0;; ++i) {
      if (SetText(key, "V" + std::to_string(i), std::string(2000, 'z')) != kSuccess) _exit(2);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(pipeFds[1]);
  int confirmed = -1, i = 0;
  while (confirmed < 300 && read(pipeFds[0], &i, sizeof i) == sizeof i) confirmed = i;
  kill(child, SIGKILL);
  while (read(pipeFds[0], &i, sizeof i) == sizeof i) confirmed = i;
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);

  registry::ResetForTesting();
  Handle key = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Crash", Access::Read, &key), kSuccess);
  for (int n = 0; n <= confirmed; ++n) {
    std::uint32_t size = 0;
    ASSERT_EQ(QueryValue(key, "V" + std::to_string(n), nullptr, nullptr, &size), kSuccess) << n;
    EXPECT_EQ(size, 2001u);
  }
  CloseKey(key);
}

TEST_F(RegistryTest, AFailedBatchWritesNothing) {
  Handle key = Create("Software\\Batch");
  {
    WriteBatch batch(HKEY_CURRENT_USER);
    ASSERT_EQ(batch.status(), kSuccess);
    EXPECT_EQ(SetNumber(key, "A", 1), kSuccess);
    Handle child = kNoHandle;
    EXPECT_EQ(CreateKey(key, "Sub", Access::AllAccess, &child), kSuccess);
    CloseKey(child);
  }  // dropped without Commit
  std::uint32_t size = 0;
  EXPECT_EQ(QueryValue(key, "A", nullptr, nullptr, &size), kFileNotFound);
  Handle child = kNoHandle;
  EXPECT_EQ(OpenKey(key, "Sub", Access::Read, &child), kFileNotFound);
  {
    WriteBatch batch(HKEY_CURRENT_USER);
    EXPECT_EQ(SetNumber(key, "A", 1), kSuccess);
    EXPECT_EQ(batch.Commit(), kSuccess);
  }
  EXPECT_EQ(QueryValue(key, "A", nullptr, nullptr, &size), kSuccess);
  CloseKey(key);
}

TEST_F(RegistryTest, FilesWithOurIdButAnotherLayoutAreRefusedAndNeverWritten) {
  struct Fixture {
    const char* name;
    std::string sql;
  };
  const std::string v1 = kLayoutV1;
  const Fixture fixtures[] = {
      {"no tables", "CREATE TABLE notes(x); PRAGMA application_id = 1447383883; PRAGMA user_version = 1;"},
      {"another layout version", v1 + "PRAGMA user_version = 2;"},
      {"no layout version", v1 + "PRAGMA user_version = 0;"},
      {"no unique index on the values", v1 + "DROP INDEX vals_by_name;"},
      {"a table without a column", v1 + "DROP TABLE keys; CREATE TABLE keys(id INTEGER PRIMARY KEY, parent, name);"},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    registry::ResetForTesting();
    std::filesystem::remove(store_.dir() / "user.db");
    RunSql(store_.dir() / "user.db", fixture.sql);
    const std::string before = FileBytes(store_.dir() / "user.db");
    Handle key = kNoHandle;
    std::uint32_t size = 0;
    std::string name;
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Vesk", Access::AllAccess, &key), kRegistryCorrupt);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software", Access::Read, &key), kRegistryCorrupt);
    EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, "X", 1), kRegistryCorrupt);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "X", nullptr, nullptr, &size), kRegistryCorrupt);
    EXPECT_EQ(EnumKey(HKEY_CURRENT_USER, 0, &name), kRegistryCorrupt);
    registry::ResetForTesting();
    EXPECT_EQ(FileBytes(store_.dir() / "user.db"), before);
    EXPECT_FALSE(std::filesystem::exists(store_.dir() / "user.db-wal"));
  }
}

TEST_F(RegistryTest, AStatementThatFailsToPrepareIsPreparedAgainLater) {
  Handle key = Create("Software\\Kept");
  ASSERT_EQ(SetNumber(key, "N", 1), kSuccess);
  // Another program takes the values away while the store is open...
  RunSql(store_.dir() / "user.db", "ALTER TABLE vals RENAME TO gone;");
  EXPECT_EQ(DeleteValue(key, "Other"), kRegistryCorrupt);
  // ...and gives them back.
  RunSql(store_.dir() / "user.db", "ALTER TABLE gone RENAME TO vals;");
  EXPECT_EQ(DeleteValue(key, "Other"), kFileNotFound);
  EXPECT_EQ(DeleteValue(key, "N"), kSuccess);
  CloseKey(key);
}

TEST_F(RegistryTest, EveryConfirmedWriteIsSyncedAndABatchOnce) {
  Handle key = Create("Software\\Durable");
  testsupport::CountingVfs vfs;
  registry::ResetForTesting();  // reopened through the counting layer
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Durable", Access::AllAccess, &key), kSuccess);
  vfs.ResetCounts();
  ASSERT_EQ(SetNumber(key, "One", 1), kSuccess);
  EXPECT_EQ(vfs.syncs(), 2) << "the first write into a new log syncs its header too";

  vfs.ResetCounts();
  ASSERT_EQ(SetNumber(key, "Two", 2), kSuccess);
  EXPECT_EQ(vfs.syncs(), 1);

  vfs.ResetCounts();
  ASSERT_EQ(SetNumber(key, "One", 1), kSuccess);
  EXPECT_EQ(vfs.syncs(), 0) << "storing what is there writes nothing";

  vfs.ResetCounts();
  {
    WriteBatch batch(key);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(SetNumber(key, "N" + std::to_string(i), i), kSuccess);
    EXPECT_EQ(vfs.syncs(), 0);
    EXPECT_EQ(batch.Commit(), kSuccess);
  }
  EXPECT_EQ(vfs.syncs(), 1);
  CloseKey(key);
}

TEST_F(RegistryTest, AReadBatchReadsUnderOneLockAndLetsItsOwnWritesLand) {
  Handle key = Create("Software\\Reads");
  for (int i = 0; i < 100; ++i) SetNumber(key, "N" + std::to_string(i), i);
  testsupport::CountingVfs vfs;
  registry::ResetForTesting();
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Reads", Access::AllAccess, &key), kSuccess);
  ASSERT_EQ(SetNumber(key, "Warm", 1), kSuccess);  // the log's first write syncs twice
  std::uint32_t size = 0;
  vfs.ResetCounts();
  for (int i = 0; i < 100; ++i) QueryValue(key, "N" + std::to_string(i), nullptr, nullptr, &size);
  const int locksAlone = vfs.shmLocks();
  vfs.ResetCounts();
  {
    ReadBatch batch(key);
    ASSERT_EQ(batch.status(), kSuccess);
    for (int i = 0; i < 100; ++i) QueryValue(key, "N" + std::to_string(i), nullptr, nullptr, &size);
    EXPECT_LE(vfs.shmLocks(), 4) << "against " << locksAlone << " for the reads one by one";
    // A write in the middle is on the disk when it returns.
    vfs.ResetCounts();
    EXPECT_EQ(SetNumber(key, "Written", 1), kSuccess);
    EXPECT_EQ(vfs.syncs(), 1);
    EXPECT_EQ(QueryValue(key, "Written", nullptr, nullptr, &size), kSuccess);
  }
  registry::ResetForTesting();
  EXPECT_EQ(QuerySql(store_.dir() / "user.db", "SELECT count(*) FROM vals WHERE name = 'Written'"), 1);
}

TEST_F(RegistryTest, ABatchHoldsOtherThreadsOffAndNeverSwallowsTheirWrites) {
  Handle key = Create("Software\\Threads");
  std::atomic<bool> written = false;
  std::thread other;
  {
    WriteBatch batch(key);
    ASSERT_EQ(SetNumber(key, "Mine", 1), kSuccess);
    other = std::thread([&] {
      EXPECT_EQ(SetNumber(key, "Theirs", 2), kSuccess);
      written = true;
    });
    // Until it waits for the batch, or has written past it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadsWaitingForTesting() == 0 && !written && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    EXPECT_FALSE(written) << "the other thread wrote into the open batch";
    EXPECT_EQ(ThreadsWaitingForTesting(), 1) << "the other thread is not waiting for the batch";
  }  // dropped: only this thread's write goes
  other.join();
  std::uint32_t size = 0;
  EXPECT_EQ(QueryValue(key, "Mine", nullptr, nullptr, &size), kFileNotFound);
  EXPECT_EQ(QueryValue(key, "Theirs", nullptr, nullptr, &size), kSuccess);
  CloseKey(key);
}

TEST_F(RegistryTest, AStoreThatHitAPassingErrorIsOpenedAgainAtTheNextCall) {
  CloseKey(Create("Software\\Later"));
  testsupport::CountingVfs vfs;
  registry::ResetForTesting();
  vfs.FailReads(1000000);
  Handle key = kNoHandle;
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Later", Access::Read, &key), kRegistryIoFailed);
  vfs.FailReads(0);
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Later", Access::Read, &key), kSuccess);
  CloseKey(key);
}

TEST_F(RegistryTest, NamesPathsAndValuesHaveLimits) {
  std::string japanese255;
  for (int i = 0; i < 255; ++i) japanese255 += "鍵";
  const std::string bad = "bad\xff" "name";
  const std::vector<std::uint8_t> mebibyte(kMaxValueSize, 'x');
  Handle key = kNoHandle;
  struct KeyCase {
    std::string path;
    Code create;
    Code open;  // nothing refused was made
  };
  for (const KeyCase& c : {KeyCase{DeepPath(512), kSuccess, kSuccess},
                           KeyCase{DeepPath(513), kInvalidParameter, kInvalidParameter},
                           KeyCase{"Software\\" + japanese255, kSuccess, kSuccess},
                           KeyCase{"Software\\" + japanese255 + "x", kInvalidParameter, kFileNotFound},
                           KeyCase{"Software\\" + bad, kInvalidParameter, kFileNotFound}}) {
    SCOPED_TRACE(c.path.substr(0, 40));
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, c.path, Access::AllAccess, &key), c.create);
    CloseKey(key);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, c.path, Access::Read, &key), c.open);
    CloseKey(key);
  }
  // The depth counts from the root, whichever handle a path starts at.
  Handle deep = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, DeepPath(500), Access::AllAccess, &deep), kSuccess);
  EXPECT_EQ(CreateKey(deep, DeepPath(12), Access::AllAccess, &key), kSuccess);
  CloseKey(key);
  EXPECT_EQ(CreateKey(deep, DeepPath(13), Access::AllAccess, &key), kInvalidParameter);
  CloseKey(deep);

  Handle values = Create("Software\\Values");
  struct ValueCase {
    const char* what;
    std::string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    Code code;
  };
  const std::vector<std::uint8_t> textWithNuls = {'a', 0, 0xE3, 0x81, 0x82, 0};
  const std::vector<std::uint8_t> mebibytePlus(kMaxValueSize + 1, 'x');
  for (const ValueCase& c : {ValueCase{"a name of 255 characters", std::string(255, 'n'), REG_DWORD, {1, 0, 0, 0}, kSuccess},
                             ValueCase{"a name of 256", std::string(256, 'n'), REG_DWORD, {1, 0, 0, 0}, kInvalidParameter},
                             ValueCase{"a name not UTF-8", bad, REG_DWORD, {1, 0, 0, 0}, kInvalidParameter},
                             ValueCase{"a text not UTF-8", "T", REG_SZ, {'a', 0xFF, 0}, kInvalidParameter},
                             ValueCase{"a text holding NULs", "T", REG_SZ, textWithNuls, kSuccess},
                             ValueCase{"any bytes in a number", "D", REG_DWORD, {0xFF, 0xFE, 0xFD, 0xFC}, kSuccess},
                             ValueCase{"1 MiB", "Big", 3, mebibyte, kSuccess},
                             ValueCase{"1 MiB and a byte", "Bigger", 3, mebibytePlus, kInvalidParameter}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SetValue(values, c.name, c.type, c.data.data(), static_cast<std::uint32_t>(c.data.size())), c.code);
    std::uint32_t size = 0;
    EXPECT_EQ(QueryValue(values, c.name, nullptr, nullptr, &size), c.code == kSuccess ? kSuccess : kFileNotFound);
  }
  CloseKey(values);
}

TEST_F(RegistryTest, TreesDeeperThanTheLimitFromOlderFilesAreReadWithoutRecursion) {
  CloseKey(Create("Software"));
  registry::ResetForTesting();
  // 50,000 levels, as an older version let a tool make them.
  RunSql(store_.dir() / "user.db",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
         "INSERT INTO keys(id, parent, name, fold) SELECT 1000 + i, CASE i WHEN 1 THEN 1 ELSE 999 + i END, 'd', 'd' "
         "FROM n;");
  Handle top = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "d", Access::Read, &top), kSuccess);
  std::vector<TreeKey> keys;
  ASSERT_EQ(ReadTree(top, 600, &keys), kSuccess);
  ASSERT_EQ(keys.size(), 601u);
  EXPECT_EQ(keys.back().depth, 600);
  EXPECT_EQ(keys.back().name, "d");
  CloseKey(top);
  EXPECT_EQ(DeleteKey(HKEY_CURRENT_USER, "d"), kSuccess);
  EXPECT_EQ(QuerySql(store_.dir() / "user.db", "SELECT count(*) FROM keys"), 2);
}

TEST_F(RegistryTest, ReadTreeGivesTheSubtreeDepthFirstInTreeOrder) {
  for (const char* path : {"Software\\T\\Zeta\\Deep", "Software\\T\\Alpha", "Software\\T\\Zeta\\Also"}) {
    Handle key = Create(path);
    SetNumber(key, "At", 1);
    CloseKey(key);
  }
  Handle t = Create("Software\\T");
  SetText(t, "Own", "x");
  std::vector<TreeKey> keys;
  ASSERT_EQ(ReadTree(t, kMaxKeyDepth, &keys), kSuccess);
  std::string shown;
  for (const TreeKey& key : keys)
    shown += std::to_string(key.depth) + key.name + "(" + std::to_string(key.values.size()) + ") ";
  EXPECT_EQ(shown, "0(1) 1Zeta(0) 2Deep(1) 2Also(1) 1Alpha(1) ");
  ASSERT_EQ(ReadTree(t, 1, &keys), kSuccess);
  EXPECT_EQ(keys.size(), 3u);
  CloseKey(t);
}

TEST_F(RegistryTest, MissingStoreFilesAreMadeOnlyAsAsked) {
  Handle key = kNoHandle;
  registry::SetMissingStore(MissingStore::ShowEmpty);
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software", Access::Read, &key), kFileNotFound);
  EXPECT_EQ(SetNumber(HKEY_LOCAL_MACHINE, "X", 1), kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_empty(store_.dir()));

  registry::ResetForTesting();
  registry::SetMissingStore(MissingStore::CreateEmpty);
  ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, "X", 1), kSuccess);
  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software", Access::Read, &key), kFileNotFound);

  registry::ResetForTesting();  // back to the programs' way
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "Software", Access::Read, &key), kSuccess);
  CloseKey(key);
}

TEST_F(RegistryTest, StoredSpellingsAreReturned) {
  CloseKey(Create("Software\\MixedCase\\Inner"));
  Handle key = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\mixedcase\\INNER", Access::AllAccess, &key), kSuccess);
  std::string path;
  ASSERT_EQ(QueryKeyPath(key, &path), kSuccess);
  EXPECT_EQ(path, "Software\\MixedCase\\Inner");
  ASSERT_EQ(SetText(key, "ValueName", "v"), kSuccess);
  Value value;
  ASSERT_EQ(GetValue(key, "VALUENAME", &value), kSuccess);
  EXPECT_EQ(value.name, "ValueName");
  EXPECT_EQ(value.type, REG_SZ);
  EXPECT_EQ(value.data, (std::vector<std::uint8_t>{'v', 0}));
  EXPECT_EQ(GetValue(key, "Missing", &value), kFileNotFound);
  CloseKey(key);
}

TEST_F(RegistryTest, FilesOfEarlierVersionsOpenAndLargeDeletesGiveTheSpaceBack) {
  const auto file = store_.dir() / "user.db";
  RunSql(file, std::string("PRAGMA journal_mode = WAL;") + kLayoutV1 +
                   "INSERT INTO keys(parent, name, fold) VALUES (2, 'Old', 'old');"
                   "INSERT INTO vals(key, name, fold, type, data) VALUES (3, 'Kept', 'kept', 4, x'07000000');");
  Handle key = kNoHandle;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Old", Access::AllAccess, &key), kSuccess);
  std::uint8_t number[4] = {};
  std::uint32_t size = 4;
  ASSERT_EQ(QueryValue(key, "Kept", nullptr, number, &size), kSuccess);
  EXPECT_EQ(number[0], 7);

  const std::vector<std::uint8_t> mebibyte(kMaxValueSize, 'x');
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(SetValue(key, name, 3, mebibyte.data(), kMaxValueSize), kSuccess);
  registry::ResetForTesting();
  EXPECT_GT(std::filesystem::file_size(file), 3u * kMaxValueSize);
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Old", Access::AllAccess, &key), kSuccess);
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(DeleteValue(key, name), kSuccess);
  CloseKey(key);
  registry::ResetForTesting();
  EXPECT_LT(std::filesystem::file_size(file), 64u * 1024);
  EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM vals"), 1);
}

TEST_F(RegistryTest, TheWriteAheadLogStaysSmall) {
  Handle key = Create("Software\\Busy");
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(SetText(key, "V" + std::to_string(i % 300), std::string(100 + i % 7, 'v')), kSuccess);
    if (i % 100 == 0) largest = std::max(largest, std::filesystem::file_size(store_.dir() / "user.db-wal"));
  }
  EXPECT_LT(largest, 1024u * 1024);
  CloseKey(key);
}

TEST_F(RegistryTest, MachineWideTreeIsReadableByEveryUserAndRefusesTheirWrites) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to make the tree and switch to another user";
  Handle key = kNoHandle;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &key), kSuccess);
  ASSERT_EQ(SetText(key, "Version", "2.10"), kSuccess);
  CloseKey(key);
  // A rollback journal leaves nothing beside the file that a reader needs.
  EXPECT_FALSE(std::filesystem::exists(store_.dir() / "machine.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(store_.dir() / "machine.db-shm"));
  registry::ResetForTesting();
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0755));
  const std::string before = FileBytes(store_.dir() / "machine.db");

  const int status = AsOrdinaryUser([] {
    Handle vendor = kNoHandle, other = kNoHandle;
    if (OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::Read, &vendor) != kSuccess) return 1;
    char text[8] = {};
    std::uint32_t size = sizeof text;
    if (QueryValue(vendor, "Version", nullptr, reinterpret_cast<std::uint8_t*>(text), &size) != kSuccess ||
        std::string(text) != "2.10")
      return 2;
    if (SetText(vendor, "Version", "9.99") != kAccessDenied) return 3;
    if (OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vendor", Access::AllAccess, &other) != kAccessDenied) return 4;
    if (CreateKey(HKEY_LOCAL_MACHINE, "Software\\Vendor\\New", Access::AllAccess, &other) != kAccessDenied) return 5;
    if (SetNumber(HKEY_LOCAL_MACHINE, "X", 1) != kAccessDenied) return 6;
    if (DeleteKey(HKEY_LOCAL_MACHINE, "Software\\Vendor") != kAccessDenied) return 7;
    return 0;
  });
  std::filesystem::permissions(store_.dir(), std::filesystem::perms(0700));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FileBytes(store_.dir() / "machine.db"), before);
}

}  // namespace
