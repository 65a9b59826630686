// Tab "ｱｲｺﾝ": the launcher buttons.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildIconTab(QWidget* /*page*/) {}

void frmSetup::LoadIconTab() {}

void frmSetup::FillIconSources(SetupSources& sources) const {
  const auto& launch = Settings.Launch;
  sources.chkTips[0] = launch.HelpTips;
  if (launch.ButtonStyle >= 0 && launch.ButtonStyle < 3)
    sources.optLaunchButton[static_cast<std::size_t>(launch.ButtonStyle)] = true;
  sources.optIconTransparent[launch.IconTransparent == 0 ? 0 : 1] = true;
  sources.chkDisplayTop = Settings.General.DisplayTop;
}

}  // namespace vesk
