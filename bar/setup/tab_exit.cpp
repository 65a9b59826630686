// Tab "Windows終了": the Windows-exit button.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildExitTab(QWidget* /*page*/) {}

void frmSetup::LoadExitTab() {}

void frmSetup::FillExitSources(SetupSources& sources) const {
  sources.chkExitPnl = Settings.Exit.Visible;
}

}  // namespace vesk
