// The page shown on the bar and the entry last pressed or registered.
#pragma once

#include <cstdint>

namespace vesk {

inline std::int16_t CurrentPage = 1;    // 1..15
inline std::int16_t SelectedEntry = 0;  // 1..150

// Set by every tick of the tooltip timer; the main timer reads and clears it.
inline std::int16_t TipsTimerTicked = 0;
// True exactly while the tip window is on the screen.
inline bool TipWindowShown = false;

}  // namespace vesk
