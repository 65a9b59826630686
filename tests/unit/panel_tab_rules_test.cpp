// The panel and sound tabs' rules without widgets: the threshold arrows and
// the alarm interval box.
#include <gtest/gtest.h>

#include "bar/setup/panel_tab_rules.h"

namespace {

using namespace vesk;
using enum ThresholdArrow;

// One arrow moves one threshold by one step, and a step that would break the order or leave the
// range returns the pair unchanged: from 40/39 yellow cannot go down, since 39 would equal red.
// Values already outside are not clamped at once; 150 goes down to 149, and -3 goes up to -2.
TEST(PanelTabRules, ThresholdArrowsKeepRedBelowYellowWithin1To99) {
  struct ArrowCase {
    Thresholds before;
    ThresholdArrow arrow;
    Thresholds after;
  };
  const ArrowCase cases[] = {
      {{40, 39}, YellowDown, {40, 39}}, {{40, 39}, RedUp, {40, 39}},   {{40, 39}, RedDown, {40, 38}},
      {{40, 38}, YellowDown, {39, 38}}, {{40, 38}, RedUp, {40, 39}},   {{40, 20}, YellowUp, {41, 20}},
      {{99, 20}, YellowUp, {99, 20}},   {{98, 20}, YellowUp, {99, 20}}, {{40, 1}, RedDown, {40, 1}},
      {{40, 2}, RedDown, {40, 1}},      {{2, 1}, YellowDown, {2, 1}},   {{2, 1}, RedUp, {2, 1}},
      // Stored out of order or out of range: the arrows lead back inside.
      {{20, 40}, RedDown, {20, 39}},    {{20, 40}, RedUp, {20, 40}},    {{20, 40}, YellowDown, {20, 40}},
      {{150, 20}, YellowUp, {150, 20}}, {{150, 20}, YellowDown, {149, 20}}, {{40, -3}, RedDown, {40, -3}},
      {{40, -3}, RedUp, {40, -2}},
  };
  for (const auto& [before, arrow, after] : cases)
    EXPECT_EQ(AfterArrow(before, arrow), after)
        << "Y " << before.yellow << " R " << before.red << " arrow " << static_cast<int>(arrow);
}

// nullopt tells that the box text can stay. Only a number above 60 gets a replacement, and one
// with too many digits for an integer type counts as above 60 too.
TEST(PanelTabRules, IntervalBoxIsCappedAt60) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"75", "60"}, {"61", "60"}, {"60", std::nullopt}, {"7", std::nullopt}, {"0", std::nullopt},
      {"", std::nullopt}, {"abc", std::nullopt}, {"-70", std::nullopt}, {"99999999999999999999999", "60"},
  };
  for (const auto& [text, capped] : cases) EXPECT_EQ(CappedInterval(text), capped) << '"' << text << '"';
}

// An empty text counts as 0, so up gives 1. A number above 60 can still go down one step: 75
// becomes 74, not 60.
TEST(PanelTabRules, IntervalArrowsStayWithin1To60) {
  struct ArrowCase {
    const char* text;
    bool up;
    std::optional<std::string> after;
  };
  const ArrowCase cases[] = {
      {"1", true, "2"},   {"59", true, "60"},  {"60", true, std::nullopt}, {"75", true, std::nullopt},
      {"2", false, "1"},  {"1", false, std::nullopt}, {"0", false, std::nullopt}, {"75", false, "74"},
      {"", true, "1"},    {"", false, std::nullopt},  {"0", true, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntervalAfterArrow(c.text, c.up), c.after) << c.text << (c.up ? " up" : " down");
}

// Seconds become milliseconds with no cap at 60, so 75 gives 75000. A blank text or a number below
// 1 falls back to 1000, and a huge number stops at 32767 seconds.
TEST(PanelTabRules, AnAlarmTestWithoutAnIntervalRepeatsEverySecond) {
  const std::pair<const char*, int> cases[] = {
      {"3", 3000}, {"60", 60000}, {"75", 75000}, {"", 1000}, {"0", 1000}, {"-4", 1000}, {" ", 1000},
      {"99999999999999999999999", 32767000},
  };
  for (const auto& [text, ms] : cases) EXPECT_EQ(AlarmTestRepeatMs(text), ms) << '"' << text << '"';
}

}  // namespace
