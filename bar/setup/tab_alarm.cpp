// Tab "ｱﾗｰﾑ": the alarm panel and the alarm sound.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include <string>

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildAlarmTab(QWidget* /*page*/) {}

void frmSetup::LoadAlarmTab() { PendingAlarmMode = Settings.Alarm.Mode; }

void frmSetup::FillAlarmSources(SetupSources& sources) const {
  const auto& alarm = Settings.Alarm;
  sources.chkAlarmPnl = alarm.Visible;
  sources.txtAlarmInterval = std::to_string(alarm.Interval);
  sources.txtAlarmWav = alarm.AlarmWavFileName;
}

}  // namespace vesk
