// Tab "ﾒﾓﾘｰ": the memory panel, what it counts and how it shows it.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildMemoryTab(QWidget* /*page*/) {}

void frmSetup::LoadMemoryTab() { PendingMemoryMode = Settings.Memory.Mode; }

void frmSetup::FillMemorySources(SetupSources& sources) const {
  const auto& memory = Settings.Memory;
  sources.chkMemoryPnl = memory.Visible;
  if (memory.Type >= 0 && memory.Type < 3) sources.optMemoryType[static_cast<std::size_t>(memory.Type)] = true;
}

}  // namespace vesk
