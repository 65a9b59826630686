// Tab "Windows終了": the Windows-exit button.
#include <QCheckBox>

#include "bar/setup/frm_setup.h"
#include "bar/setup/tab_controls.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildExitTab(QWidget* page) {
  chkExitPnl = MakeCheckBox(page, "Windows終了ﾎﾞﾀﾝを表示する", TabRect(240, 480, 2775, 375));
}

void frmSetup::LoadExitTab() { SetCheckValue(chkExitPnl, settings().Exit.Visible); }

void frmSetup::FillExitSources(SetupSources& sources) const { sources.chkExitPnl = CheckValue(chkExitPnl); }

}  // namespace vesk
