// Tab "時刻": the time panel and the hourly time signal.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildTimeTab(QWidget* /*page*/) {}

void frmSetup::LoadTimeTab() { PendingTimeMode = Settings.Time.Mode; }

void frmSetup::FillTimeSources(SetupSources& sources) const {
  const auto& time = Settings.Time;
  sources.chkTimePnl = time.Visible;
  sources.chkTimeSignal = time.TimeSignal;
  sources.txtTimeSignalWav = time.TimeSignalWavFileName;
}

}  // namespace vesk
