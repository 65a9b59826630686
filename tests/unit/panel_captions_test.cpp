// What the status panels show: every caption format and unit rule, the
// colour classes of the resource panels, the time signal and the stacking rule.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bar/panels/panel_captions.h"

namespace {

using namespace vesk;
using vesk::system::LocalTime;
using vesk::system::MemoryStatus;

// Unsigned 64-bit constants keep products such as 8 * GiB = 8589934592 exact, which a 32-bit type
// could not hold.
constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;

// Percent and size both describe what is free: 3 of 8 GiB available is 37.5, and a half goes to
// the even neighbour, so 38, while 73 of 200 is 36.5 and gives 36. A size stays in K up to 10240
// KiB and is shown in M above that. A total of 0 turns into a dash instead of a division by zero.
TEST(PanelCaptions, Memory) {
  struct Case {
    const char* name;
    // Type picks physical memory (0), the paging file (1) or both (2); mode 0 asks for sizes,
    // where 1 and 7 give percent. With both sizes one unit serves the pair: 9 MiB of free paging
    // file forces K, so 3 GiB appears beside it as 3145728.
    std::int16_t type, mode;
    MemoryStatus status;  // total phys, avail phys, total swap, avail swap
    // nullopt means no caption at all, which is not the same as an empty text.
    std::optional<std::string> caption;
  };
  const Case cases[] = {
      {"physical percent", 0, 1, {8 * GiB, 3 * GiB, 0, 0}, "M: 38%"},  // 37.5 → 38
      {"physical percent, half down to even", 0, 1, {200, 73, 0, 0}, "M: 36%"},  // 36.5 → 36
      {"any other mode is percent", 0, 7, {100, 37, 0, 0}, "M: 37%"},
      {"paging percent", 1, 1, {0, 0, 10 * GiB, 8 * GiB}, "M: 80%"},
      {"megabytes", 0, 0, {8 * GiB, 27 * MiB + 400 * KiB, 0, 0}, "27M"},
      {"kilobytes", 0, 0, {8 * GiB, 8123 * KiB, 0, 0}, "8123K"},
      {"exactly 10240 KiB stays in K", 0, 0, {8 * GiB, 10240 * KiB, 0, 0}, "10240K"},
      {"10241 KiB turns to M", 0, 0, {8 * GiB, 10241 * KiB, 0, 0}, "10M"},
      {"5.5 KiB halves up to even", 0, 0, {8 * GiB, 5632, 0, 0}, "6K"},
      {"4.5 KiB halves down to even", 0, 0, {8 * GiB, 4608, 0, 0}, "4K"},
      {"26.5 MiB halves down to even", 0, 0, {8 * GiB, 26 * MiB + 512 * KiB, 0, 0}, "26M"},
      {"27.5 MiB halves up to even", 0, 0, {8 * GiB, 27 * MiB + 512 * KiB, 0, 0}, "28M"},
      {"paging size", 1, 0, {8 * GiB, 1 * GiB, 4 * GiB, 120 * MiB}, "120M"},
      {"both percent", 2, 1, {100, 37, 100, 80}, "M: 37/80%"},
      {"both sizes in M", 2, 0, {8 * GiB, 27 * MiB, 4 * GiB, 120 * MiB}, "27/120M"},
      {"little paging file free: both in K", 2, 0, {8 * GiB, 3 * GiB, 4 * GiB, 9 * MiB}, "3145728/9216K"},
      {"no swap, physical percent is fine", 0, 1, {100, 37, 0, 0}, "M: 37%"},
      {"no swap, paging percent", 1, 1, {100, 37, 0, 0}, "M: -%"},
      {"no swap, both percent", 2, 1, {100, 37, 0, 0}, "M: 37/-%"},
      {"no swap, paging size", 1, 0, {100, 37, 0, 0}, "0K"},
      {"no memory figures at all", 2, 1, {0, 0, 0, 0}, "M: -/-%"},
      {"64-bit counts keep every digit", 0, 0, {~0ull, 17592186044416ull, 0, 0}, "16777216M"},
      {"percent of a 64-bit total", 0, 1, {~0ull, ~0ull / 2, 0, 0}, "M: 50%"},
      {"type 3 writes nothing", 3, 0, {100, 37, 100, 80}, std::nullopt},
      {"type -1 writes nothing", -1, 1, {100, 37, 100, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    MemorySettings memory;
    memory.Type = c.type;
    memory.Mode = c.mode;
    EXPECT_EQ(MemoryCaption(memory, c.status), c.caption) << c.name;
  }
}

// Weekday counts from Sunday as 0, so 6 gives Sat or 土. Date format 9 behaves as 1, so an unknown
// date format still yields a caption, unlike an unknown time mode.
TEST(PanelCaptions, DateAndTime) {
  const LocalTime may3 = {.year = 1997, .month = 5, .day = 3, .weekday = 6, .hour = 0, .minute = 0, .second = 0};
  EXPECT_EQ(DateCaption(may3, 0), "5/3 Sat");
  EXPECT_EQ(DateCaption(may3, 1), "5/3(土)");
  EXPECT_EQ(DateCaption(may3, 9), "5/3(土)");
  const LocalTime dec28 = {.year = 1997, .month = 12, .day = 28, .weekday = 0, .hour = 0, .minute = 0, .second = 0};
  EXPECT_EQ(DateCaption(dec28, 1), "12/28(日)");
  EXPECT_EQ(DateCaption(dec28, 0), "12/28 Sun");

  struct Case {
    int hour, minute;
    // Mode 0 is the 12-hour clock, where hours 0 and 12 both read 12 and hour 13 becomes 1 pm.
    // Mode 1 keeps the 24-hour value with a dot. In both the minute is padded to two digits but
    // the hour is not, as in 9.07.
    std::int16_t mode;
    std::optional<std::string> caption;
  };
  const Case cases[] = {
      {0, 5, 0, "12:05 am"}, {0, 0, 0, "12:00 am"}, {11, 59, 0, "11:59 am"}, {12, 0, 0, "12:00 pm"},
      {13, 5, 0, "1:05 pm"}, {23, 59, 0, "11:59 pm"}, {9, 7, 1, "9.07"},      {13, 5, 1, "13.05"},
      {0, 7, 1, "0.07"},     {9, 7, 2, std::nullopt}, {9, 7, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    LocalTime now = may3;
    now.hour = c.hour;
    now.minute = c.minute;
    EXPECT_EQ(TimeCaption(now, c.mode), c.caption) << c.hour << ":" << c.minute << " mode " << c.mode;
  }
}

TEST(PanelCaptions, ResourceReadingsAndColourClasses) {
  // Collects the kinds in call order, which lets the test check not just the values but which
  // readings were taken and in what sequence.
  std::vector<std::int32_t> asked;
  const auto probe = [&](std::int32_t kind) -> std::int16_t {
    asked.push_back(kind);
    return static_cast<std::int16_t>(kind == 0 ? 85 : kind == 1 ? 70 : 19);
  };
  const ResourceReading one = ReadResourcePanels(0, probe);
  EXPECT_EQ(asked, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(one.lastPanel, 0);
  EXPECT_EQ(one.captions[0], "S: 85%");

  asked.clear();
  const ResourceReading two = ReadResourcePanels(2, probe);  // any mode but 0 means two panels
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(two.lastPanel, 1);
  EXPECT_EQ(two.captions[0], "G: 70%");
  EXPECT_EQ(two.captions[1], "U: 19%");
  EXPECT_EQ(two.values[1], 19);

  // The value is first compared with yellow: at or above it gives green. Only below that does red
  // count, at or above it giving yellow and under it red. So 40 against 40/20 is green, 39 and 20
  // are yellow, and 19 is red.
  struct Case {
    int value, yellow, red;
    std::int16_t colorClass;
  };
  const Case cases[] = {
      {100, 40, 20, kResourceGreen}, {40, 40, 20, kResourceGreen}, {39, 40, 20, kResourceYellow},
      {20, 40, 20, kResourceYellow}, {19, 40, 20, kResourceRed},   {0, 40, 20, kResourceRed},
      // Thresholds in the wrong order: the yellow test comes first.
      {30, 20, 40, kResourceGreen},  {10, 20, 40, kResourceRed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResourceColorClassOf(c.value, c.yellow, c.red), c.colorClass) << c.value << " " << c.yellow << "/" << c.red;
  EXPECT_EQ(kResourceColors, (std::array<std::int32_t, 3>{0x8000, 0x8080, 0xC0}));
}

TEST(TimeSignal, StartsInSecondFiftySevenOfMinuteFiftyNineOnly) {
  TimeSettings on;
  on.TimeSignal = 1;
  // Left at its default, which must therefore count as off.
  TimeSettings off;
  const auto at = [](int hour, int minute, int second) {
    return LocalTime{.year = 2024, .month = 1, .day = 1, .weekday = 1, .hour = hour, .minute = minute, .second = second};
  };
  // Ticks at 10:59:56, :57, :58 and 11:00:00: one start.
  std::vector<bool> due;
  // Second 58 does not make up for a missed 57, so the signal depends on a tick falling inside
  // that one second.
  for (const LocalTime& tick : {at(10, 59, 56), at(10, 59, 57), at(10, 59, 58), at(11, 0, 0)})
    due.push_back(TimeSignalDue(on, tick));
  EXPECT_EQ(due, (std::vector<bool>{false, true, false, false}));
  // Two ticks within second 57 (at .1 and .9) start it twice.
  EXPECT_TRUE(TimeSignalDue(on, at(10, 59, 57)) && TimeSignalDue(on, at(10, 59, 57)));
  EXPECT_FALSE(TimeSignalDue(off, at(10, 59, 57)));
  EXPECT_FALSE(TimeSignalDue(on, at(10, 58, 57)));
  TimeSettings two;
  two.TimeSignal = 2;  // only 1 is on
  EXPECT_FALSE(TimeSignalDue(two, at(10, 59, 57)));
}

// Only the value 1 asks for it; 2 counts as no. Both flags together hold it back, while the first
// one alone does not.
TEST(Stacking, TopmostWhenAskedExceptWhileATipIsShown) {
  EXPECT_TRUE(WantsTopmost(1, false, false));
  EXPECT_TRUE(WantsTopmost(1, true, false));  // the tooltip timer ticks every second
  EXPECT_FALSE(WantsTopmost(1, true, true));
  EXPECT_FALSE(WantsTopmost(0, false, false));
  EXPECT_FALSE(WantsTopmost(2, false, false));
}

}  // namespace
