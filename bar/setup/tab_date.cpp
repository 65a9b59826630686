// Tab "日付": the date panel.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildDateTab(QWidget* /*page*/) {}

void frmSetup::LoadDateTab() { PendingDateMode = Settings.Date.Mode; }

void frmSetup::FillDateSources(SetupSources& sources) const {
  sources.chkDatePnl = Settings.Date.Visible;
}

}  // namespace vesk
