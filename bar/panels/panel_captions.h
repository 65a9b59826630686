// What the status panels show: the captions of the resource, memory, date and
// time panels and the colour class of a resource value, from the settings and
// the readings alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/clock.h"
#include "common/appearance.h"
#include "platform/system/memory_status.h"
#include "settings/settings.h"

namespace vesk {

// The colour class (kResourceGreen .. kResourceRed) of a resource value; the
// yellow test comes first, so thresholds in the wrong order still give a class.
std::int16_t ResourceColorClassOf(int value, int yellowThreshold, int redThreshold);

// Mode 0 reads kind 0 for one panel ("S: 85%"); any other mode reads kind 1
// then kind 2, both before any caption, for two ("G: 70%", "U: 64%").
struct ResourceReading {
  int lastPanel = 0;
  std::array<int, 2> values{};
  std::array<std::string, 2> captions;
};
ResourceReading ReadResourcePanels(std::int16_t mode, const std::function<std::int16_t(std::int32_t kind)>& probe);

// "M: 37%", "27M", "8123K", "M: 37/80%", "27/120M"; a total of 0 shows "-"
// for its percentage. Nothing for a type other than 0, 1 and 2.
std::optional<std::string> MemoryCaption(const MemorySettings& memory, const system::MemoryStatus& status);

// "5/3 Sat" (mode 0) or "5/3(土)" (any other mode).
std::string DateCaption(const system::LocalTime& now, std::int16_t mode);

// "12:05 am" (mode 0) or "13.05" (mode 1); nothing for any other mode.
std::optional<std::string> TimeCaption(const system::LocalTime& now, std::int16_t mode);

// The hourly signal starts in second 57 of minute 59, every time a tick falls in it.
bool TimeSignalDue(const TimeSettings& time, const system::LocalTime& now);

// The bar stays above other windows when asked to, except while a tip
// window is up (the tooltip timer ticked since the last main tick).
bool WantsTopmost(std::int16_t displayTop, bool tipsTimerTicked, bool tipWindowShown);

}  // namespace vesk
