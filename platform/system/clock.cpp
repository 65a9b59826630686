/*
 * Answers Now from an installed handler when there is one, otherwise from the system clock
 * converted to local time.
 */
#include "platform/system/clock.h"

#include <ctime>
#include <utility>

namespace vesk::system {
namespace {

ClockHandler& Handler() {
  static ClockHandler handler;
  return handler;
}

}  // namespace

LocalTime Now() {
  if (const ClockHandler& handler = Handler()) return handler();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0; weekdays already start at Sunday as 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SetClockHandler(ClockHandler handler) { Handler() = std::move(handler); }

}  // namespace vesk::system
