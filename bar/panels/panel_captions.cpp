/*
 * Works out texts, colour classes and yes-or-no answers from the values passed in. It keeps no
 * state and touches no window; PanelStack draws on it at its main tick and writes the results to
 * the panels. An empty optional means an unknown mode or type, and PanelStack then leaves the old
 * caption standing.
 */
#include "bar/panels/panel_captions.h"

#include <cstdio>

#include "platform/system/rounding.h"

namespace vesk {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * 1024;
// More than 10240 KiB free shows megabytes.
constexpr std::uint64_t kMegabyteThreshold = 10240 * kKiB;

std::string Number(std::uint64_t value) { return std::to_string(value); }

// Halves go to the even neighbour: 12.5 MiB gives 12 and 13.5 MiB gives 14.
std::string Rounded(std::uint64_t bytes, std::uint64_t unit) {
  return Number(static_cast<std::uint64_t>(system::DivideRoundingHalfToEven(bytes, unit)));
}

// Without a total (no swap, say) a percentage means nothing.
std::string Percent(std::uint64_t avail, std::uint64_t total) {
  return total == 0 ? "-" : Number(system::PercentOf(avail, total));
}

}  // namespace

// A value equal to a threshold gets the better class: with thresholds 30 and 10, 30 is green, 29
// and 10 are yellow, and 9 is red.
std::int16_t ResourceColorClassOf(int value, int yellowThreshold, int redThreshold) {
  if (value >= yellowThreshold) return kResourceGreen;
  if (value >= redThreshold) return kResourceYellow;
  return kResourceRed;
}

// If the probe throws, the exception passes through and no reading is returned, so the panels are
// never half updated.
ResourceReading ReadResourcePanels(std::int16_t mode, const std::function<std::int16_t(std::int32_t)>& probe) {
  ResourceReading reading;
  if (mode == 0) {
    reading.values[0] = probe(0);
    reading.captions[0] = "S: " + std::to_string(reading.values[0]) + "%";
    return reading;
  }
  // PanelStack writes panels 0 to lastPanel, so mode 0, which leaves it at 0, does not touch the
  // second panel.
  reading.lastPanel = 1;
  reading.values[0] = probe(1);
  reading.values[1] = probe(2);
  reading.captions[0] = "G: " + std::to_string(reading.values[0]) + "%";
  reading.captions[1] = "U: " + std::to_string(reading.values[1]) + "%";
  return reading;
}

std::optional<std::string> MemoryCaption(const MemorySettings& memory, const system::MemoryStatus& status) {
  const bool percent = memory.Mode != 0;
  switch (memory.Type) {
    case 0:
    case 1: {
      const std::uint64_t total = memory.Type == 0 ? status.totalPhys : status.totalPageFile;
      const std::uint64_t avail = memory.Type == 0 ? status.availPhys : status.availPageFile;
      if (percent) return "M: " + Percent(avail, total) + "%";
      // Exactly 10240 KiB still reads "10240K", while 10752 KiB reads "10M", as 10.5 rounds to
      // even.
      if (avail > kMegabyteThreshold) return Rounded(avail, kMiB) + "M";
      return Rounded(avail, kKiB) + "K";
    }
    case 2: {
      if (percent)
        return "M: " + Percent(status.availPhys, status.totalPhys) + "/" +
               Percent(status.availPageFile, status.totalPageFile) + "%";
      // The paging file alone chooses the unit of both numbers.
      const bool megabytes = status.availPageFile > kMegabyteThreshold;
      // With 8 MiB of memory and 120 MiB of paging file free this gives "8/120M"; with 200 MiB and
      // 8 MiB it gives "204800/8192K".
      const std::uint64_t unit = megabytes ? kMiB : kKiB;
      return Rounded(status.availPhys, unit) + "/" + Rounded(status.availPageFile, unit) + (megabytes ? "M" : "K");
    }
    default: return std::nullopt;
  }
}

std::string DateCaption(const system::LocalTime& now, std::int16_t mode) {
  static constexpr const char* kEnglish[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kJapanese[7] = {"日", "月", "火", "水", "木", "金", "土"};
  // Brings any number into 0 to 6, since a C++ remainder keeps its sign: -1 becomes 6, Saturday,
  // and 7 becomes 0, Sunday.
  const int weekday = ((now.weekday % 7) + 7) % 7;
  const std::string date = std::to_string(now.month) + "/" + std::to_string(now.day);
  if (mode == 0) return date + " " + kEnglish[weekday];
  return date + "(" + kJapanese[weekday] + ")";
}

std::optional<std::string> TimeCaption(const system::LocalTime& now, std::int16_t mode) {
  char text[16];
  if (mode == 0) {
    // Hours 0 and 12 both show as 12: 0:05 reads "12:05 am", 12:05 reads "12:05 pm" and 13:05
    // reads "1:05 pm".
    const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, now.minute, now.hour < 12 ? "am" : "pm");
  } else if (mode == 1) {
    std::snprintf(text, sizeof text, "%d.%02d", now.hour, now.minute);
  } else {
    return std::nullopt;
  }
  return std::string(text);
}

bool TimeSignalDue(const TimeSettings& time, const system::LocalTime& now) {
  return time.TimeSignal == 1 && now.minute == 59 && now.second == 57;
}

bool WantsTopmost(std::int16_t displayTop, bool tipsTimerTicked, bool tipWindowShown) {
  // Both flags are needed to give way: a tip window without a tooltip tick, or a tick without a
  // window, leaves the bar on top.
  return displayTop == 1 && !(tipsTimerTicked && tipWindowShown);
}

}  // namespace vesk
