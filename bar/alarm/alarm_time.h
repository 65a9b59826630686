// The two fields of the alarm time dialog: the clamping on key release, the
// arrow steps and the stored time, on plain texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct AlarmFields {
  std::string hour;
  std::string minute;
};

// The number in a field (blanks around it allowed); nothing when it is none.
std::optional<int> AlarmFieldNumber(std::string_view field);

// Characters 1-2 and 4-5 of the stored time, or "00" twice for a blank one.
AlarmFields AlarmFieldsFromTime(std::string_view alarmTime);

// Hour above 23 becomes "23", then minute above 59 becomes "59"; a field
// that is not a number stops the check there.
void ClampAlarmFields(AlarmFields& fields);

// Up: n >= limit wraps to "00", else n + 1. Down: n <= 0 wraps to the
// limit, else n - 1. Two digits; a field that is not a number counts as 00.
std::string StepAlarmField(std::string_view field, bool up, int limit);

// "HH:MM": an empty field is "00" and a single digit gets a leading zero.
std::string AlarmTimeFromFields(const AlarmFields& fields);

}  // namespace vesk
