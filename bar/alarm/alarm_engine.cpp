/*
 * Decides what one alarm tick does, keeping no state of its own: the caller passes in the ringing
 * counters and gets back a sound request and the next timer state.
 */
#include "bar/alarm/alarm_engine.h"

#include "bar/alarm/alarm_time.h"

namespace vesk {

std::optional<AlarmClockTime> ParseAlarmTime(std::string_view alarmTime) {
  if (alarmTime.size() < 4) return std::nullopt;
  // The length check above keeps substr(3, 2) in range; "07:5" gives minute 5. The separator is
  // not examined.
  const auto hour = AlarmFieldNumber(alarmTime.substr(0, 2));
  const auto minute = AlarmFieldNumber(alarmTime.substr(3, 2));
  if (!hour || !minute) return std::nullopt;
  return AlarmClockTime{*hour, *minute};
}

int AlarmTimerInterval(AlarmTimerState state) {
  switch (state) {
    case AlarmTimerState::Running:
      return 1000;
    case AlarmTimerState::SwitchOffPending:
      return 60000;
    case AlarmTimerState::Stopped:
      break;
  }
  return 0;
}

AlarmTickResult AlarmTimerTick(AlarmEngineState& state, AlarmTimerState timer, const AlarmSettings& alarm,
                               std::string_view alarmTime, const system::LocalTime& now) {
  if (timer == AlarmTimerState::SwitchOffPending) {
    state = {};
    return {false, AlarmTimerState::Stopped};
  }
  if (state.AlarmRinging == 1) {
    ++state.AlarmRingCount;
    ++state.AlarmSoundCount;
    // Tick 181 after the trigger ends the phase silently; until then the alarm time is not
    // compared, so the same minute cannot trigger twice.
    if (state.AlarmRingCount > kAlarmRingTicks) {
      state.AlarmRinging = 0;
      return {false, timer};
    }
    if (alarm.Mode == 0) return {false, timer};
    // With an Interval of 5, sounds follow at ticks 5, 10, 15 after the trigger.
    if (state.AlarmSoundCount == alarm.Interval) {
      state.AlarmSoundCount = 0;
      return {true, timer};
    }
    // Repeating: the alarm minute triggers once, and the interval holds from
    // the first sound on.
    return {false, timer};
  }
  const auto time = ParseAlarmTime(alarmTime);
  if (time && time->hour == now.hour && time->minute == now.minute) {
    state.AlarmSoundCount = 0;
    state.AlarmRinging = 1;
    state.AlarmRingCount = 0;
    return {true, timer};
  }
  return {false, timer};
}

}  // namespace vesk
