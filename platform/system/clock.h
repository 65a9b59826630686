// The local time as the panels, the chime and the alarm read it. Reached
// through one seam, so that tests set the time instead of waiting for it.
#pragma once

#include <functional>

namespace vesk::system {

struct LocalTime {
  int year = 1970;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 4;  // 0 Sunday .. 6 Saturday
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
};

LocalTime Now();

// Replaces the system clock; an empty handler brings it back.
using ClockHandler = std::function<LocalTime()>;
void SetClockHandler(ClockHandler handler);

}  // namespace vesk::system
