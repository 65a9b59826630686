/*
 * Works out what an arrow press or a typed number does to a threshold or interval, taking values
 * or text and returning the result without touching a widget. The interval functions read their
 * text through WholeNumber and differ on text that is no number: CappedInterval leaves it alone,
 * the other two count it as 0.
 */
#include "bar/setup/panel_tab_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace vesk {
namespace {

// The limits of Resource.ResourceYellow and ResourceRed.
constexpr int kHighestThreshold = setting::Resource::ResourceYellow.details.limits->highest;
constexpr int kLowestThreshold = setting::Resource::ResourceRed.details.limits->lowest;

// The whole number a box holds, blanks around it allowed; a number too long
// for the type counts as the largest one of its sign.
std::optional<long long> WholeNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  long long value = 0;
  // Only digits are left here, so the one possible failure is overflow, on which from_chars leaves
  // `value` unchanged. The largest number stands in and can still be negated.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
    value = std::numeric_limits<long long>::max();
  return negative ? -value : value;
}

}  // namespace

Thresholds AfterArrow(Thresholds t, ThresholdArrow arrow) {
  switch (arrow) {
    case ThresholdArrow::YellowUp:
      if (t.yellow < kHighestThreshold) ++t.yellow;
      break;
    case ThresholdArrow::YellowDown:
      // With red at 49, yellow stops at 50, since 50 > 49 + 1 is false; RedUp keeps the same gap
      // from below.
      if (t.yellow > t.red + 1) --t.yellow;
      break;
    case ThresholdArrow::RedUp:
      if (t.red < t.yellow - 1) ++t.red;
      break;
    case ThresholdArrow::RedDown:
      if (t.red > kLowestThreshold) --t.red;
      break;
  }
  return t;
}

std::optional<std::string> CappedInterval(std::string_view text) {
  const auto number = WholeNumber(text);
  if (number && *number > kLongestAlarmInterval) return std::to_string(kLongestAlarmInterval);
  return std::nullopt;
}

std::optional<std::string> IntervalAfterArrow(std::string_view text, bool up) {
  const long long number = WholeNumber(text).value_or(0);
  // A number outside the range moves one step rather than jumping into it: "75" goes down to "74"
  // and "-5" up to "-4".
  if (up && number < kLongestAlarmInterval) return std::to_string(number + 1);
  if (!up && number > kShortestAlarmInterval) return std::to_string(number - 1);
  return std::nullopt;
}

int AlarmTestRepeatMs(std::string_view text) {
  // A stored interval is a 16-bit number; nothing longer can be shown.
  const long long seconds = std::clamp<long long>(WholeNumber(text).value_or(0), kShortestAlarmInterval,
                                                  std::numeric_limits<std::int16_t>::max());
  // At most 32767 * 1000 = 32,767,000, which fits an int.
  return static_cast<int>(seconds * 1000);
}

}  // namespace vesk
