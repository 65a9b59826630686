// The resource probe: the figures from the texts of the kernel's tables
// (hostile ones too), the two libraries against /proc at the same moment, and
// the binding that fails without the companion library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bar/panels/resource_probe.h"
#include "probe/resource_figures.h"
#include "settings/settings.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::probe::FreeFileHandlePercent;
using vesk::probe::FreeTaskPercent;

TEST(ResourceFigures, FileHandleTable) {
  struct Case {
    const char* text;
    std::optional<int> free;
  };
  const Case cases[] = {
      {"905\t0\t9223372036854775807\n", 100},
      {"1000\t0\t4000\n", 75},
      {"3000\t1000\t4000\n", 50},  // allocated but unused handles are free
      {"4000\t0\t4000\n", 0},
      {"5000\t0\t4000\n", 0},      // more than the maximum in use
      {"10\t0\t8\n", 0},
      {"7\t0\t8\n", 12},           // 12.5 → 12, halves to even
      {"1000\t0\t0\n", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1000 0", std::nullopt},
      {"99999999999999999999999 0 10\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FreeFileHandlePercent(c.text), c.free) << '"' << c.text << '"';
}

TEST(ResourceFigures, TaskTableTakesTheTighterLimit) {
  struct Case {
    const char* loadavg;
    const char* threadsMax;
    const char* pidMax;
    std::optional<int> free;
  };
  const Case cases[] = {
      {"2.59 2.69 1.45 2/259 18736\n", "192689\n", "32768\n", 99},
      {"0.00 0.00 0.00 1/16384 5\n", "192689\n", "32768\n", 50},  // pid_max is tighter
      {"0.00 0.00 0.00 1/16384 5\n", "20000\n", "32768\n", 18},   // threads-max is tighter
      {"0.00 0.00 0.00 1/16384 5\n", "garbage\n", "32768\n", 50}, // an unreadable limit is left out
      {"0.00 0.00 0.00 1/16384 5\n", "", "", std::nullopt},
      {"0.00 0.00 0.00 1/40000 5\n", "192689\n", "32768\n", 0},
      {"0.00 0.00 0.00 1/100 5\n", "0\n", "32768\n", 100},
      {"0.00 0.00 0.00 1 5\n", "192689\n", "32768\n", std::nullopt},
      {"", "192689\n", "32768\n", std::nullopt},
      {"1 2 3", "192689\n", "32768\n", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FreeTaskPercent(c.loadavg, c.threadsMax, c.pidMax), c.free) << '"' << c.loadavg << '"';
}

std::string ReadAll(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The bar's binding, on a copy of the libraries in a private program folder.
class ProbeLibraries : public testing::Test {
 protected:
  testsupport::TempDir folder_;
  void SetUp() override {
    vesk::ForgetResourceProbeForTesting();
  }
  void TearDown() override { vesk::ForgetResourceProbeForTesting(); }
  void Copy(const char* library) {
    std::filesystem::copy_file(std::filesystem::path(VESK_PROGRAM_DIR) / library, folder_ / library);
  }
};

TEST_F(ProbeLibraries, ValuesMatchProcAtTheSameMoment) {
  Copy("libsysmeter16.so");
  Copy("libsysmeter32.so");
  const auto files = FreeFileHandlePercent(ReadAll("/proc/sys/fs/file-nr"));
  const auto tasks = FreeTaskPercent(ReadAll("/proc/loadavg"), ReadAll("/proc/sys/kernel/threads-max"),
                                     ReadAll("/proc/sys/kernel/pid_max"));
  ASSERT_TRUE(files && tasks);
  const int gdi = vesk::GetFreeSystemResources32(folder_.path().string(), 1);
  const int user = vesk::GetFreeSystemResources32(folder_.path().string(), 2);
  const int system = vesk::GetFreeSystemResources32(folder_.path().string(), 0);
  // Other processes open files and start threads meanwhile: one point either way.
  EXPECT_NEAR(gdi, *files, 1);
  EXPECT_NEAR(user, *tasks, 1);
  EXPECT_NEAR(system, std::min(*files, *tasks), 1);
  EXPECT_LE(system, std::max(gdi, user));
  // Only the low 16 bits choose the kind; an unknown kind reads 0.
  EXPECT_NEAR(vesk::GetFreeSystemResources32(folder_.path().string(), 0x10002), *tasks, 1);
  EXPECT_EQ(vesk::GetFreeSystemResources32(folder_.path().string(), 7), 0);
}

TEST_F(ProbeLibraries, WithoutItsCompanionTheProbeCannotBeBound) {
  // In a fresh process: once loaded, a companion stays loaded by its name.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Copy("libsysmeter32.so");
  EXPECT_EXIT(
      {
        try {
          vesk::GetFreeSystemResources32(folder_.path().string(), 0);
        } catch (const vesk::ProbeUnavailable& failure) {
          std::cerr << failure.what();
          std::exit(0);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(0), "libsysmeter16.so");
  // Once the companion is there, the next reading binds.
  Copy("libsysmeter16.so");
  EXPECT_GE(vesk::GetFreeSystemResources32(folder_.path().string(), 0), 0);
}

TEST_F(ProbeLibraries, OnlyTheProgramFolderIsLookedIn) {
  // A probe in the working folder is never loaded.
  const auto working = std::filesystem::current_path();
  std::filesystem::current_path(VESK_PROGRAM_DIR);
  EXPECT_THROW(vesk::GetFreeSystemResources32(folder_.path().string(), 0), vesk::ProbeUnavailable);
  std::filesystem::current_path(working);
  // Nor a file that has the name but is not the library.
  std::ofstream(folder_ / "libsysmeter32.so") << "not a library\n";
  EXPECT_THROW(vesk::GetFreeSystemResources32(folder_.path().string(), 0), vesk::ProbeUnavailable);
}

}  // namespace
