/*
 * Carries one setting, whether the exit button is shown, between the record and a check box; a
 * stored value other than 0 or 1 leaves the box as it was made.
 */
#include "bar/setup/tab_exit.h"

#include <QCheckBox>
#include <QCoreApplication>

#include "bar/setup/tab_controls.h"
#include "settings/settings.h"

namespace vesk {

ExitTab::ExitTab() : SetupTab(QCoreApplication::translate("ExitTab", "Windows終了")) {}

void ExitTab::makeControls() {
  chkExitPnl = MakeCheckBox(this, QCoreApplication::translate("ExitTab", "Windows終了ﾎﾞﾀﾝを表示する"), TabRect(240, 480, 2895, 375));
}

void ExitTab::load(const SettingsRecord& record) { SetCheckValue(chkExitPnl, record.Exit.Visible); }

void ExitTab::save(SettingsInput& input) const { input.Exit.Visible = CheckValue(chkExitPnl); }

}  // namespace vesk
