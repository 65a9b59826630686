// The alarm engine: one tick of tmrAlarm as a function of its state, its
// interval, the settings and the time; the form plays the sound and sets the
// interval it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/system/clock.h"
#include "settings/settings.h"

namespace vesk {

// The interval of tmrAlarm is its state.
inline constexpr int kAlarmStopped = 0;
inline constexpr int kAlarmRunning = 1000;
inline constexpr int kAlarmSwitchOffPending = 60000;

// A ringing phase lasts this many ticks after its trigger.
inline constexpr int kAlarmRingTicks = 180;

struct AlarmEngineState {
  std::int16_t AlarmRinging = 0;     // 1 while a ringing phase lasts
  std::int16_t AlarmRingCount = 0;   // ticks since the phase began
  std::int32_t AlarmSoundCount = 0;  // ticks since the sound was last started
};

struct AlarmTickResult {
  bool playSound = false;
  int interval = kAlarmRunning;
};

AlarmTickResult AlarmTimerTick(AlarmEngineState& state, int interval, const AlarmSettings& alarm,
                               std::string_view alarmTime, const platform::LocalTime& now);

struct AlarmClockTime {
  int hour = 0;
  int minute = 0;
};

// Hour from characters 1-2, minute from characters 4-5 ("07:30"); nothing
// when either is not a number, so that such a time never rings.
std::optional<AlarmClockTime> ParseAlarmTime(std::string_view alarmTime);

}  // namespace vesk
