// What the settings dialog holds for the savers apart from its controls: the
// fifteen page titles and the selected index of five option groups. They
// outlive the dialog; every opening loads them again from the settings, so
// a cancelled edit is gone by the next opening.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace vesk {

inline std::array<std::string, kPageCount + 1> PendingPageTitle;  // [1..15]
inline std::int16_t PendingResourceMode = 0;
inline std::int16_t PendingMemoryMode = 0;
inline std::int16_t PendingDateMode = 0;
inline std::int16_t PendingTimeMode = 0;
inline std::int16_t PendingAlarmMode = 0;

}  // namespace vesk
