// The key tree must answer as the platform's registry does in every case the
// program relies on, and keep every write through crashes and concurrent use.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using namespace registry;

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

}  // namespace
