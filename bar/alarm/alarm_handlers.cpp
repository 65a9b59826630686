// The alarm buttons and the alarm timer of the bar.
#include "bar/alarm/alarm_engine.h"
#include "bar/alarm/frm_alarm.h"
#include "bar/main/frm_vesk.h"
#include "platform/controls/command3d.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/message_box.h"
#include "settings/value_io.h"

namespace vesk {

void frmVesk::cm3Alarm_Click(int index) {
  if (index == 0) {
    frmAlarm dialog(this, AlarmTime);
    if (dialog.exec() != QDialog::Accepted) return;
    AlarmTime = dialog.ChosenTime();
    // The click handler calls itself with index 1, so switching on after the dialog shares the
    // toggle's timer and picture steps.
    if (AlarmEnabled == 0) cm3Alarm_Click(1);
    return;
  }
  if (index != 1) return;
  if (AlarmEnabled != 0) {
    // No tick runs during the pending minute, which cuts off further sounds.
    AlarmEnabled = 0;
    SetTimerInterval(tmrAlarm, kAlarmSwitchOffPending);
  } else if (TrimBlanks(AlarmTime).empty()) {
    platform::ShowMessage(this, QString::fromUtf8("ｱﾗｰﾑ時刻が設定されていません。"), "Vesk",
                          platform::MessageIcon::None);
    // Leaves before the picture is set, since the alarm is still off.
    return;
  } else {
    AlarmEnabled = 1;
    SetTimerInterval(tmrAlarm, kAlarmRunning);
  }
  cm3Alarm[1]->setPicture(imgAlarm[AlarmEnabled == 1 ? 1 : 0]);
}

void frmVesk::tmrAlarm_Timer() {
  // A stopped QTimer still reports its last interval, so isActive() has to be asked first.
  const int interval = tmrAlarm.isActive() ? tmrAlarm.interval() : kAlarmStopped;
  const AlarmSettings& alarm = settings_.record().Alarm;
  const AlarmTickResult tick = AlarmTimerTick(AlarmEngine, interval, alarm, AlarmTime, platform::Now());
  // The interval is set only when the tick asks for a different one; setting it again could
  // disturb the running countdown.
  if (tick.interval != interval) SetTimerInterval(tmrAlarm, tick.interval);
  if (tick.playSound) platform::PlaySound(alarm.AlarmWavFileName, platform::SND_ASYNC);
}

}  // namespace vesk
