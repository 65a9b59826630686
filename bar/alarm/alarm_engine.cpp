#include "bar/alarm/alarm_engine.h"

#include "bar/alarm/alarm_time.h"

namespace vesk {

std::optional<AlarmClockTime> ParseAlarmTime(std::string_view alarmTime) {
  if (alarmTime.size() < 4) return std::nullopt;
  const auto hour = AlarmFieldNumber(alarmTime.substr(0, 2));
  const auto minute = AlarmFieldNumber(alarmTime.substr(3, 2));
  if (!hour || !minute) return std::nullopt;
  return AlarmClockTime{*hour, *minute};
}

AlarmTickResult AlarmTimerTick(AlarmEngineState& state, int interval, const AlarmSettings& alarm,
                               std::string_view alarmTime, const platform::LocalTime& now) {
  if (interval == kAlarmSwitchOffPending) {
    state = {};
    return {false, kAlarmStopped};
  }
  if (state.AlarmRinging == 1) {
    ++state.AlarmRingCount;
    ++state.AlarmSoundCount;
    if (state.AlarmRingCount > kAlarmRingTicks) {
      state.AlarmRinging = 0;
      return {false, interval};
    }
    if (alarm.Mode == 0) return {false, interval};
    if (state.AlarmSoundCount == alarm.Interval) {
      state.AlarmSoundCount = 0;
      return {true, interval};
    }
    // Repeating: the alarm minute triggers once, and the interval holds from
    // the first sound on.
    return {false, interval};
  }
  const auto time = ParseAlarmTime(alarmTime);
  if (time && time->hour == now.hour && time->minute == now.minute) {
    state.AlarmSoundCount = 0;
    state.AlarmRinging = 1;
    state.AlarmRingCount = 0;
    return {true, interval};
  }
  return {false, interval};
}

}  // namespace vesk
