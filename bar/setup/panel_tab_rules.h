// The rules of the panel and sound tabs that need no widgets: the arrows of
// the resource colour thresholds, and the alarm interval box with its
// arrows and the repeat of the alarm test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_table.h"

namespace vesk {

// A resource value is yellow below `yellow` and red below `red`.
struct Thresholds {
  int yellow = 0;
  int red = 0;
  bool operator==(const Thresholds&) const = default;
};

enum class ThresholdArrow { YellowUp, YellowDown, RedUp, RedDown };

// The thresholds after one arrow press. The arrows keep 1 <= red < yellow
// <= 99: a press that would break that changes nothing.
Thresholds AfterArrow(Thresholds thresholds, ThresholdArrow arrow);

// The limits of Alarm.Interval.
inline constexpr int kShortestAlarmInterval = setting::Alarm::Interval.details.limits->lowest;
inline constexpr int kLongestAlarmInterval = setting::Alarm::Interval.details.limits->highest;

// The interval box once a key is released: a number above 60 becomes "60";
// nothing when the box is left as it is (also when it holds no number).
std::optional<std::string> CappedInterval(std::string_view text);

// The interval box after an arrow press: up adds 1 below 60, down takes 1
// off above 1 (an empty box counts as 0). Nothing when the press changes
// nothing.
std::optional<std::string> IntervalAfterArrow(std::string_view text, bool up);

// How often a repeating alarm test plays the sound again, in ms: the box's
// seconds, and every second when the box holds no number or none above 0.
int AlarmTestRepeatMs(std::string_view text);

}  // namespace vesk
