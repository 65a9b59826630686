// Single-instance lock, twips arithmetic and the memory figures.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/memory_status.h"
#include "platform/system/single_instance.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "tests/support/temp_dir.h"

// Runs the single-instance lock with real processes against files in temporary folders, then
// checks twips, frame placement and memory parsing through tables of inputs and expected results.
// RuntimeDir redirects the environment variable the lock path is taken from, and LockHolder forks
// a child that takes the lock there. A RuntimeDir therefore has to stand before the LockHolder in
// a test: the child inherits the environment as it is at the fork. Going out of scope in reverse
// order, the holder is killed before the variable is put back.
extern char** environ;

namespace {

using vesk::system::AcquireSingleInstance;
using Status = vesk::system::SingleInstanceLock::Status;

// Points XDG_RUNTIME_DIR at a private folder (or unsets it) for one test.
class RuntimeDir {
 public:
  explicit RuntimeDir(bool set = true) {
    // The value is copied into a string because setenv may invalidate the pointer getenv gave. An
    // empty optional means the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
    if (set) {
      setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  ~RuntimeDir() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  testsupport::TempDir dir_;
  std::optional<std::string> saved_;
};

// A forked process that takes the lock and then waits to be killed.
class LockHolder {
 public:
  // Returns after the child has reported, so a test may call acquired() straight away without
  // racing it. If pipe or fork fails, acquired_ stays false and Kill has nothing to do.
  explicit LockHolder(const char* programName) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      // The child must never leave this block: it would return into the test and run the remaining
      // tests a second time. The endless pause also keeps the lock object alive, and SIGKILL ends
      // the process without running its destructor.
      vesk::system::SingleInstanceLock lock = AcquireSingleInstance(programName);
      const char result = lock.acquired() ? 'y' : 'n';
      (void)!write(fds[1], &result, 1);
      for (;;) pause();
    }
    // The parent gives up its own write end first. Otherwise a child that died before writing
    // would leave the read below waiting forever instead of seeing end of file.
    close(fds[1]);
    char result = 0;
    if (pid_ > 0 && read(fds[0], &result, 1) == 1) acquired_ = result == 'y';
    close(fds[0]);
  }
  ~LockHolder() { Kill(); }
  bool acquired() const { return acquired_; }
  void Kill() {
    // A pid of -1 must not reach kill, which would take it as every process it may signal. The
    // guard also makes a second call harmless, as when the destructor follows an explicit Kill.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waits until the child is really gone, so the next attempt on the lock cannot meet a process
    // that is still dying. It also leaves no zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool acquired_ = false;
};

TEST(SingleInstanceLock, SecondCopyIsRefusedUntilTheFirstIsKilled) {
  RuntimeDir runtime;
  LockHolder first("Vesk");
  ASSERT_TRUE(first.acquired());

  vesk::system::SingleInstanceLock second = AcquireSingleInstance("Vesk");
  EXPECT_EQ(second.status(), Status::HeldByAnother);
  EXPECT_FALSE(second.acquired());

  // A copy that dies without cleaning up leaves no stale lock.
  first.Kill();
  vesk::system::SingleInstanceLock third = AcquireSingleInstance("Vesk");
  EXPECT_EQ(third.status(), Status::Acquired);
  EXPECT_EQ(third.path(), (runtime.path() / "Vesk.lock").string());
}

TEST(SingleInstanceLock, HeldWithinOneProcessUntilReleased) {
  RuntimeDir runtime;
  // Held in an optional so that the test can destroy the object at a chosen point with reset().
  std::optional<vesk::system::SingleInstanceLock> first = AcquireSingleInstance("Vesk");
  ASSERT_TRUE(first->acquired());
  // The refused temporary is destroyed at the end of this statement; its destructor must not
  // release the lock that first holds.
  EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::HeldByAnother);

  // Moving keeps one lock; the moved-from object gives nothing up.
  vesk::system::SingleInstanceLock moved = std::move(*first);
  first.reset();
  EXPECT_TRUE(moved.acquired());
  EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::HeldByAnother);

  // Release gives the lock up while the object still exists, so the next attempt succeeds without
  // waiting for a destructor.
  moved.Release();
  EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::Acquired);
}

// The name becomes part of the file name, so Vesk and VeskMove use different files. The last check
// shows that taking the second lock did not disturb the first.
TEST(SingleInstanceLock, ProgramNamesLockSeparately) {
  RuntimeDir runtime;
  LockHolder bar("Vesk");
  ASSERT_TRUE(bar.acquired());
  vesk::system::SingleInstanceLock move = AcquireSingleInstance("VeskMove");
  EXPECT_EQ(move.status(), Status::Acquired);
  EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::HeldByAnother);
}

// Whatever stands at the lock's path instead of our lock file cannot let a
// second copy run beside the first.
TEST(SingleInstanceLock, APlantedEntryAtTheLockPathLetsNoSecondCopyRun) {
  struct Plant {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Plant plants[] = {
      {"a link to another file", [](const auto& path) { std::filesystem::create_symlink("/etc/hostname", path); }},
      {"a dangling link", [](const auto& path) { std::filesystem::create_symlink("/nonexistent/x", path); }},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }},
      {"a pipe", [](const auto& path) { mkfifo(path.c_str(), 0600); }},
      {"another user's file (as root; else our own leftover)",
       [](const auto& path) {
         // Opening the stream is enough to create the file. Changing its owner needs privileges,
         // so the result is dropped and an ordinary user goes on with an empty file of their own.
         std::ofstream(path) << "";
         (void)!chown(path.c_str(), 65534, 65534);
       }},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.name);
    // A new folder for each plant, so that nothing made for one case is still at the path in the
    // next.
    RuntimeDir runtime;
    plant.make(runtime.path() / "Vesk.lock");
    LockHolder first("Vesk");
    EXPECT_TRUE(first.acquired());
    EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::HeldByAnother);
    // symlink_status looks at the entry itself. With status, a link left in place would pass as
    // long as its target was a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(runtime.path() / "Vesk.lock")));
  }
}

TEST(SingleInstanceLock, NotInheritedByStartedPrograms) {
  RuntimeDir runtime;
  std::optional<vesk::system::SingleInstanceLock> lock = AcquireSingleInstance("Vesk");
  ASSERT_TRUE(lock->acquired());

  // The bar starts programs that outlive it; they must not keep the lock.
  pid_t child = -1;
  char sleepPath[] = "/bin/sleep";
  char seconds[] = "30";
  char* argv[] = {sleepPath, seconds, nullptr};
  ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
  // The sleeping child is still running here, so anything of the lock it had inherited would make
  // the next attempt fail.
  lock.reset();
  EXPECT_EQ(AcquireSingleInstance("Vesk").status(), Status::Acquired);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(SingleInstanceLock, LockFilePlaces) {
  {
    RuntimeDir runtime;
    EXPECT_EQ(vesk::system::SingleInstanceLockPath("VeskMove"), (runtime.path() / "VeskMove.lock").string());
  }
  // Never a folder that others share: without a private runtime folder of
  // this user's, the lock goes into the user's own cache.
  testsupport::TempDir cache;
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const std::string fallback = (cache.path() / "vesk/runtime/Vesk.lock").string();
  testsupport::TempDir open;
  // Set explicitly because the mode of a newly made folder is narrowed by the umask. With 0777
  // others could write here, so the folder must be turned down although it exists and is absolute.
  std::filesystem::permissions(open.path(), std::filesystem::perms(0777));
  for (const char* runtimeFolder : {static_cast<const char*>(nullptr), "relative/dir", "", "/nonexistent/run",
                                    open.path().c_str()}) {
    SCOPED_TRACE(runtimeFolder ? runtimeFolder : "(unset)");
    // Built for its destructor, which puts the variable back after each round; its own folder is
    // replaced by the value under test just below.
    RuntimeDir runtime;
    if (runtimeFolder) {
      setenv("XDG_RUNTIME_DIR", runtimeFolder, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(vesk::system::SingleInstanceLockPath("Vesk"), fallback);
    struct stat info {};
    // Nothing but the path has been asked for so far, yet the folder must already exist with
    // access for its owner alone.
    ASSERT_EQ(stat((cache.path() / "vesk/runtime").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  unsetenv("XDG_CACHE_HOME");
  RuntimeDir runtime;
  // Names that are no plain file name: empty, the two dot entries and those with a slash, which
  // could lead out of the lock folder. They give an empty path and Unavailable, which a caller can
  // tell apart from HeldByAnother.
  for (const char* bad : {"", ".", "..", "../Vesk", "a/b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(vesk::system::SingleInstanceLockPath(bad), "");
    vesk::system::SingleInstanceLock lock = AcquireSingleInstance(bad);
    EXPECT_EQ(lock.status(), Status::Unavailable);
    EXPECT_EQ(lock.error(), EINVAL);
  }
}

TEST(SingleInstanceLock, FallbackFileIsPrivate) {
  // Leaves the variable unset, which sends the lock to the cache folder named next.
  RuntimeDir unset(false);
  testsupport::TempDir cache;
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const std::string path = vesk::system::SingleInstanceLockPath("Vesk");
  {
    vesk::system::SingleInstanceLock lock = AcquireSingleInstance("Vesk");
    EXPECT_TRUE(lock.acquired());
    EXPECT_EQ(lock.path(), path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  unsetenv("XDG_CACHE_HOME");
}

// A pixel is 15 twips, so 7 twips (0.47 px) give 0 and 8 twips (0.53 px) give 1. Exact halves go
// to the even neighbour: 112.5 / 15 = 7.5 becomes 8, but 97.5 / 15 = 6.5 becomes 6. Values outside
// the int range stop at its ends and NaN gives 0, since converting such doubles directly is
// undefined.
TEST(Twips, ToPixelsRoundsHalfToEven) {
  struct Case {
    double twips;
    int px;
  };
  const Case cases[] = {
      {1410, 94}, {645, 43},   {375, 25},     {0, 0},      {7, 0},     {8, 1},
      {112.5, 8},  // 7.5 px
      {97.5, 6},   // 6.5 px
      {127.5, 8},  // 8.5 px
      {142.5, 10}, // 9.5 px
      {-112.5, -8}, {-97.5, -6}, {-7.5, 0},   {-8, -1},
      {1e300, INT_MAX}, {-1e300, INT_MIN}, {NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(vesk::system::TwipsToPixels(c.twips), c.px);
  }
}

TEST(Twips, PixelsConvertBackExactly) {
  EXPECT_DOUBLE_EQ(vesk::system::PixelsToTwips(94), 1410.0);
  EXPECT_DOUBLE_EQ(vesk::system::PixelsToTwips(-3), -45.0);
  for (int px = -2000; px <= 2000; ++px) ASSERT_EQ(vesk::system::TwipsToPixels(vesk::system::PixelsToTwips(px)), px);
  EXPECT_EQ(vesk::system::TwipsToPixelRect(840, 240, 1695, 255), QRect(56, 16, 113, 17));
  // The four numbers are converted one by one: 7.5 becomes 8, 6.5 becomes 6, 4140 / 15 = 276 and
  // 1605 / 15 = 107.
  EXPECT_EQ(vesk::system::TwipsToPixelRect(112.5, 97.5, 4140, 1605), QRect(8, 6, 276, 107));
}

// The position is half of the space left over, plus the screen's origin, rounded once at the end:
// (1280 − 275) / 2 = 502.5 gives 502, and 1280 + (1024 − 24) / 2 = 1780 on the second screen. A
// frame larger than the screen gets a negative offset rather than being held at the edge.
TEST(CenteredFramePosition, HalfTwipsRoundAtTheEnd) {
  struct Case {
    QRect screen;
    QSize outer;
    QPoint expected;
  };
  const Case cases[] = {
      {{0, 0, 1280, 1024}, {276, 107}, {502, 458}},     // 7530 and 6877.5 twips
      {{0, 0, 1280, 1024}, {275, 109}, {502, 458}},     // 502.5 → 502, 457.5 → 458
      {{0, 0, 800, 600}, {800, 600}, {0, 0}},
      {{0, 0, 800, 600}, {801, 603}, {0, -2}},          // −0.5 → 0, −1.5 → −2
      {{0, 0, 800, 600}, {1000, 1001}, {-100, -200}},   // −200.5 → −200
      {{1280, 0, 1024, 768}, {24, 68}, {1780, 350}},    // a second screen to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer.width() << "x" << c.outer.height());
    EXPECT_EQ(vesk::system::CenteredFramePosition(c.screen, c.outer), c.expected);
  }
}

TEST(FramePositionOnScreen, StaysWhenAnyPartIsOnAScreenElseTheWholeFrameComesBack) {
  const QList<QRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
  const QRect area(0, 0, 1280, 1024);
  const QSize bar(91, 412);  // the bar with its frame
  struct Case {
    const char* name;
    QPoint wanted;
    QPoint expected;
  };
  // A frame that has left every screen is pulled back by its full size: 1280 − 91 = 1189 and 1024
  // − 412 = 612. Row 1024 is the first one below the screen, so a top of 1024 counts as gone while
  // 900 still shows a strip and stays.
  const Case cases[] = {
      {"on the screen", {200, 80}, {200, 80}},
      {"half below the bottom", {200, 900}, {200, 900}},
      {"on the second screen", {1500, 100}, {1500, 100}},
      {"far right and below", {4000, 3000}, {1189, 612}},
      {"below the bottom only", {200, 1024}, {200, 612}},
      {"above and left", {-500, -900}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vesk::system::FramePositionOnScreen(c.wanted, bar, screens, area), c.expected) << c.name;
  // A frame larger than the area keeps to its top-left corner.
  EXPECT_EQ(vesk::system::FramePositionOnScreen({5000, 5000}, {2000, 2000}, screens, area), QPoint(0, 0));
}

TEST(FramePositionBeside, RightOfTheWindowElseLeftOfItWithinTheArea) {
  const QRect area(0, 0, 1280, 1000);
  const QSize log(460, 320);
  struct Case {
    const char* name;
    QRect beside;
    QPoint expected;
  };
  // The right side is tried first: 100 + 96 = 196. At 1184 + 96 = 1280 the log no longer fits, so
  // it goes to 1184 − 460 = 724. A top of 900 is raised to 1000 − 320 = 680.
  const Case cases[] = {
      {"room on the right", {100, 50, 96, 400}, {196, 50}},
      {"at the right edge: on the left", {1184, 50, 96, 400}, {724, 50}},
      {"low on the screen: raised to fit", {100, 900, 96, 400}, {196, 680}},
      {"no room either side: kept on the screen", {0, 0, 1280, 100}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::system::FramePositionBeside(c.beside, log, area), c.expected) << c.name;
}

// Names such as SwapCached stand beside Cached so that a loose match of names would pick up wrong
// figures.
constexpr const char* kMeminfo =
    "MemTotal:       67108864 kB\n"
    "MemFree:         1048576 kB\n"
    "MemAvailable:   25165824 kB\n"
    "Buffers:          200000 kB\n"
    "Cached:          3000000 kB\n"
    "SwapCached:         1234 kB\n"
    "Active:         10000000 kB\n"
    "SwapTotal:       8388608 kB\n"
    "SwapFree:        6291456 kB\n"
    "HugePages_Total:       0\n"
    "Hugepagesize:       2048 kB\n";

TEST(Meminfo, ReadsSixtyFourBitByteCounts) {
  const vesk::system::MemoryStatus status = vesk::system::ParseMeminfo(kMeminfo);
  EXPECT_EQ(status.totalPhys, 64ull << 30);
  EXPECT_EQ(status.availPhys, 24ull << 30);
  EXPECT_EQ(status.totalPageFile, 8ull << 30);
  EXPECT_EQ(status.availPageFile, 6ull << 30);
  // 62.5 percent is reported as 62. The 24 GiB come from MemAvailable, although the sample also
  // has the free, buffer and cache lines used when it is absent.
  EXPECT_EQ(status.memoryLoad, 62u);  // 40 of 64 GiB in use
}

TEST(Meminfo, MissingAndUnreadableLines) {
  struct Case {
    const char* name;
    const char* text;
    vesk::system::MemoryStatus expected;
  };
  // Figures are in bytes, so 1000 kB is 1024000. Without MemAvailable the sum is 100 + 50 + 350 =
  // 500 kB, or 512000, and SwapCached stays out. A line without its colon or kB unit counts as 0,
  // which also covers a number cut off at the end. 18014398509481984 kB is 2^54, and times 1024
  // that is one more than 64 bits can hold, so it stops at the maximum.
  const Case cases[] = {
      {"no swap lines", "MemTotal: 1000 kB\nMemAvailable: 250 kB\n", {1024000, 256000, 0, 0, 75}},
      {"no MemAvailable: free + buffers + cache",
       "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 350 kB\nSwapCached: 999 kB\n",
       {1024000, 512000, 0, 0, 50}},
      {"empty text", "", {0, 0, 0, 0, 0}},
      {"garbage values and units",
       "MemTotal: 1000 kB\nMemAvailable: lots\nMemFree: 10 MB\nSwapTotal: 100\nSwapFree 50 kB\nnoise\n",
       {1024000, 0, 0, 0, 100}},
      {"last line cut short", "MemTotal: 1000 kB\nMemAvailable: 500 kB\nSwapTotal: 100 kB\nSwapFree: 12",
       {1024000, 512000, 102400, 0, 50}},
      {"free above total is capped", "MemTotal: 100 kB\nMemAvailable: 200 kB\nSwapTotal: 10 kB\nSwapFree: 20 kB\n",
       {102400, 102400, 10240, 10240, 0}},
      {"counts beyond 64 bits saturate",
       "MemTotal: 99999999999999999999999 kB\nMemAvailable: 18014398509481984 kB\n",
       {UINT64_MAX, UINT64_MAX, 0, 0, 0}},
      {"CRLF and tabs", "MemTotal:\t2000 kB\r\nMemAvailable:\t500 kB\r\n", {2048000, 512000, 0, 0, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vesk::system::MemoryStatus status = vesk::system::ParseMeminfo(c.text);
    EXPECT_EQ(status.totalPhys, c.expected.totalPhys);
    EXPECT_EQ(status.availPhys, c.expected.availPhys);
    EXPECT_EQ(status.totalPageFile, c.expected.totalPageFile);
    EXPECT_EQ(status.availPageFile, c.expected.availPageFile);
    EXPECT_EQ(status.memoryLoad, c.expected.memoryLoad);
  }
}

TEST(Meminfo, ReadsFilesOnce) {
  testsupport::TempDir dir;
  const std::string fixture = (dir / "meminfo").string();
  {
    // Far longer than the read buffer: the figures at the top still count.
    std::ofstream out(fixture);
    out << kMeminfo;
    for (int i = 0; i < 2000; ++i) out << "Filler" << i << ":   1 kB\n";
  }
  EXPECT_EQ(vesk::system::ReadMemoryStatus(fixture.c_str()).availPageFile, 6ull << 30);

  // A file that cannot be opened gives zeros, including the load, which must not divide by a total
  // of 0.
  const vesk::system::MemoryStatus missing = vesk::system::ReadMemoryStatus((dir / "none").c_str());
  EXPECT_EQ(missing.totalPhys, 0u);
  EXPECT_EQ(missing.memoryLoad, 0u);

  // Without a path the running machine's own figures are read. They differ from machine to
  // machine, so just their relations can be checked.
  const vesk::system::MemoryStatus real = vesk::system::ReadMemoryStatus();
  EXPECT_GT(real.totalPhys, 0u);
  EXPECT_LE(real.availPhys, real.totalPhys);
  EXPECT_LE(real.availPageFile, real.totalPageFile);
  EXPECT_LE(real.memoryLoad, 100u);
}

}  // namespace
