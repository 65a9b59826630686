// The alarm engine: one tick of tmrAlarm as a function of the ringing state,
// the timer's state, the settings and the time; the controller plays the
// sound and runs the timer as the state it returns asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/system/clock.h"
#include "settings/settings.h"

namespace vesk {

// What tmrAlarm is doing: stopped, ticking every second while the alarm is
// on, or waiting one minute after it was switched off, so that no tick
// rings again within the alarm minute.
enum class AlarmTimerState { Stopped, Running, SwitchOffPending };

// The timer's interval in each state; 0 stops it.
int AlarmTimerInterval(AlarmTimerState state);

// A ringing phase lasts this many ticks after its trigger.
inline constexpr int kAlarmRingTicks = 180;

struct AlarmEngineState {
  std::int16_t AlarmRinging = 0;     // 1 while a ringing phase lasts
  std::int16_t AlarmRingCount = 0;   // ticks since the phase began
  std::int32_t AlarmSoundCount = 0;  // ticks since the sound was last started
};

struct AlarmTickResult {
  bool playSound = false;
  AlarmTimerState timer = AlarmTimerState::Running;
};

AlarmTickResult AlarmTimerTick(AlarmEngineState& state, AlarmTimerState timer, const AlarmSettings& alarm,
                               std::string_view alarmTime, const system::LocalTime& now);

struct AlarmClockTime {
  int hour = 0;
  int minute = 0;
};

// Hour from characters 1-2, minute from characters 4-5 ("07:30"); nothing
// when either is not a number, so that such a time never rings.
std::optional<AlarmClockTime> ParseAlarmTime(std::string_view alarmTime);

}  // namespace vesk
