// What the tooltip timer shows for the button under the pointer: the entry's
// title on a launcher button, the page title on a page button, each kind
// only while its tips are switched on.
#pragma once

#include <cstdint>
#include <string>

#include "settings/launcher_entries.h"
#include "settings/settings.h"

namespace vesk {

inline constexpr std::uint32_t kLauncherTipColor = 0xC0FFFF;  // pale yellow, 0x00BBGGRR
inline constexpr std::uint32_t kPageTipColor = 0xC0FFC0;      // pale green
inline constexpr int kTipShownInterval = 5;                   // ms: follow the pointer closely
inline constexpr int kTipIdleInterval = 1000;

enum class TipButton { None, Launcher, Page };

struct PointedButton {
  TipButton kind = TipButton::None;
  int index = 0;  // launcher button 0..9 or page 1..15
};

struct TipChoice {
  bool onTipButton = false;  // a button whose kind has tips; the text may be empty
  std::string text;
  std::uint32_t color = 0;
  int interval = kTipIdleInterval;
};

TipChoice ChooseTip(PointedButton pointed, const SettingsRecord& settings, const EntryTable& entries, int currentPage);

}  // namespace vesk
