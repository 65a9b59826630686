// What the section savers store: the values of the settings dialog's
// controls and its pending values, filled by the dialog before it saves.
// Control arrays keep the dialog's indexes (txtResourceColor(1) is [1]).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace vesk {

struct SetupSources {
  // Check boxes hold 0 or 1; option buttons true when selected.
  std::int16_t chkDatePnl = 0;
  std::int16_t chkExitPnl = 0;
  std::array<std::int16_t, 2> chkTips{};  // (0) launcher buttons, (1) page buttons
  std::array<bool, 3> optLaunchButton{};
  std::array<bool, 2> optIconTransparent{};
  std::int16_t chkMemoryPnl = 0;
  std::array<bool, 3> optMemoryType{};
  std::int16_t sldButtonNum = 0;
  std::int16_t chkPageChangeAccelerate = 0;
  std::array<bool, 3> optPageButton{};
  std::int16_t chkResourcePnl = 0;
  std::array<std::string, 3> txtResourceColor;  // (1) yellow, (2) red
  std::int16_t chkTimePnl = 0;
  std::int16_t chkTimeSignal = 0;
  std::string txtTimeSignalWav;
  std::int16_t chkAlarmPnl = 0;
  std::string txtAlarmInterval;  // a saver sets an empty box or 0 to "1"
  std::string txtAlarmWav;
  std::array<std::string, 2> lblFontName;  // caption of (1)
  std::string txtFontSize;
  std::int16_t chk3D = 0;
  std::string lblFontStyle;  // names the style, e.g. "Bold Italic"
  std::array<std::int32_t, 2> lblFontColor{};  // background colour of (1)
  std::array<std::int32_t, 2> lblBackColor{};  // background colour of (1)
  std::string txtBackImage;
  std::int16_t chkDisplayTop = 0;

  std::array<std::string, kPageCount + 1> PendingPageTitle;  // pages 1..15
  std::int16_t PendingResourceMode = 0;
  std::int16_t PendingMemoryMode = 0;
  std::int16_t PendingDateMode = 0;
  std::int16_t PendingTimeMode = 0;
  std::int16_t PendingAlarmMode = 0;
};

}  // namespace vesk
