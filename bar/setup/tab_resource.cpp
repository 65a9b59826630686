// Tab "ﾘｿｰｽ": the resource panel and its colour thresholds.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include <string>

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildResourceTab(QWidget* /*page*/) {}

void frmSetup::LoadResourceTab() { PendingResourceMode = Settings.Resource.Mode; }

void frmSetup::FillResourceSources(SetupSources& sources) const {
  const auto& resource = Settings.Resource;
  sources.chkResourcePnl = resource.Visible;
  sources.txtResourceColor[1] = std::to_string(resource.ResourceYellow);
  sources.txtResourceColor[2] = std::to_string(resource.ResourceRed);
}

}  // namespace vesk
