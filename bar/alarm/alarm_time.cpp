/*
 * Converts between the stored time text and the dialog's two fields. Reading, clamping and
 * stepping all get their numbers from AlarmFieldNumber, so they agree on what counts as a number.
 */
#include "bar/alarm/alarm_time.h"

#include <cstdio>

#include "settings/value_io.h"

namespace vesk {
namespace {

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Clamps one field; false when it is not a number.
bool Clamp(std::string& field, int limit) {
  const auto value = AlarmFieldNumber(field);
  if (!value) return false;
  // A value within the limit keeps its text as typed: "7" stays "7", while "75" with limit 23
  // becomes "23".
  if (*value > limit) field = TwoDigits(limit);
  return true;
}

std::string Stored(std::string_view field) {
  const std::string text = TrimBlanks(field);
  if (text.empty()) return "00";
  if (text.size() == 1) return "0" + text;
  return text;
}

}  // namespace

std::optional<int> AlarmFieldNumber(std::string_view field) {
  std::int16_t value = 0;
  if (!ParseInt16(field, &value)) return std::nullopt;
  return value;
}

AlarmFields AlarmFieldsFromTime(std::string_view alarmTime) {
  if (TrimBlanks(alarmTime).empty()) return {"00", "00"};
  // A text of three characters or fewer has no minute part and gives an empty minute.
  return {std::string(alarmTime.substr(0, 2)), std::string(alarmTime.size() > 3 ? alarmTime.substr(3, 2) : "")};
}

void ClampAlarmFields(AlarmFields& fields) {
  if (Clamp(fields.hour, 23)) Clamp(fields.minute, 59);
}

std::string StepAlarmField(std::string_view field, bool up, int limit) {
  const int n = AlarmFieldNumber(field).value_or(0);
  // With limit 59, "59" steps up to "00" and "07" to "08".
  if (up) return TwoDigits(n >= limit ? 0 : n + 1);
  return TwoDigits(n <= 0 ? limit : n - 1);
}

std::string AlarmTimeFromFields(const AlarmFields& fields) { return Stored(fields.hour) + ":" + Stored(fields.minute); }

}  // namespace vesk
