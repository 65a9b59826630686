/*
 * Drives the bar's alarm from button clicks and timer ticks. A click changes AlarmTime or
 * AlarmEnabled; every timer change goes through RunTimer, which keeps timerState_ and the real
 * interval in step. Each tick passes the engine state, the timer state, the settings and the clock
 * to AlarmTimerTick, then carries out the answer: first the timer, then the sound. ShowToggle
 * derives the picture from AlarmEnabled, so it has to run after that field changes.
 */
#include "bar/alarm/alarm_controller.h"

#include <QCoreApplication>
#include <QWidget>

#include "bar/alarm/frm_alarm.h"
#include "common/appearance.h"
#include "platform/controls/color.h"
#include "platform/controls/command3d.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/message_box.h"
#include "settings/value_io.h"

namespace vesk {

// The settings are held by reference, so the store must outlive this controller.
AlarmController::AlarmController(QWidget* back, const SettingsStore& settings)
    : back_(back), settings_(settings) {
  cm3Alarm = {MakeStackButton(back, "&Alarm", 0, 975), MakeStackButton(back, "", 960, 375)};
  cm3Alarm[1]->setAccessibleName("Alarm on/off");
  imgAlarm = {OwnPicture(":/vesk/bell_off.xpm"), OwnPicture(":/vesk/bell_on.xpm")};
  for (int i = 0; i < 2; ++i) connect(cm3Alarm[i], &QPushButton::clicked, this, [this, i] { cm3Alarm_Click(i); });
  connect(&tmrAlarm, &QTimer::timeout, this, &AlarmController::tmrAlarm_Timer);
}

void AlarmController::Start(std::int16_t enabled, const std::string& time) {
  AlarmEnabled = enabled;
  AlarmTime = time;
  ShowToggle();
  RunTimer(AlarmEnabled == 1 ? AlarmTimerState::Running : AlarmTimerState::Stopped);
}

void AlarmController::Stop() { RunTimer(AlarmTimerState::Stopped); }

void AlarmController::Place(const PlacedItem& item) {
  for (auto* button : cm3Alarm) PlaceTop(button, item);
}

void AlarmController::ApplyAppearance(const QFont& font, const GeneralSettings& general) {
  cm3Alarm[0]->setFont(font);
  cm3Alarm[0]->setFont3D(general.Font3D);
  cm3Alarm[0]->setForeColor(controls::ColorFromBgr(general.FontColor));
  ShowToggle();
}

void AlarmController::cm3Alarm_Click(int index) {
  if (index == 0) {
    frmAlarm dialog(back_->window(), AlarmTime);
    if (dialog.exec() != QDialog::Accepted) return;
    AlarmTime = dialog.ChosenTime();
    // Accepting a time while the alarm is off takes the on/off path below to switch it on. When it
    // is already on, the running timer reads the new AlarmTime by itself.
    if (AlarmEnabled == 0) cm3Alarm_Click(1);
    return;
  }
  if (index != 1) return;
  if (AlarmEnabled != 0) {
    // No tick runs during the pending minute, which cuts off further sounds.
    AlarmEnabled = 0;
    RunTimer(AlarmTimerState::SwitchOffPending);
  } else if (TrimBlanks(AlarmTime).empty()) {
    system::ShowMessage(back_->window(), QCoreApplication::translate("AlarmController", "ｱﾗｰﾑ時刻が設定されていません。"), "Vesk",
                          system::MessageIcon::None);
    // Nothing has changed here, so the picture needs no redraw.
    return;
  } else {
    AlarmEnabled = 1;
    RunTimer(AlarmTimerState::Running);
  }
  ShowToggle();
}

void AlarmController::tmrAlarm_Timer() {
  // Looked up at each tick, so the tick works with the record's current values.
  const AlarmSettings& alarm = settings_.record().Alarm;
  const AlarmTickResult tick = AlarmTimerTick(AlarmEngine, timerState_, alarm, AlarmTime, system::Now());
  // Starting an active QTimer restarts its countdown, so an unchanged state leaves it alone.
  if (tick.timer != timerState_) RunTimer(tick.timer);
  if (tick.playSound) sound::PlaySound(alarm.AlarmWavFileName, sound::SND_ASYNC);
}

void AlarmController::RunTimer(AlarmTimerState state) {
  timerState_ = state;
  const int interval = AlarmTimerInterval(state);
  if (interval == 0) {
    tmrAlarm.stop();
  } else {
    tmrAlarm.start(interval);
  }
}

void AlarmController::ShowToggle() { cm3Alarm[1]->setPicture(imgAlarm[AlarmEnabled == 1 ? 1 : 0]); }

}  // namespace vesk
