// The alarm: its two buttons (the time dialog, and on/off) and tmrAlarm,
// which rings at the alarm minute. The alarm's time and whether it is on
// belong to this run of the bar: read at start-up, stored at close.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>

#include "bar/alarm/alarm_engine.h"
#include "bar/layout/panel_layout.h"
#include "settings/settings_store.h"

class QFont;
class QWidget;

namespace vesk::controls {
class Command3D;
}  // namespace vesk::controls

namespace vesk {

class AlarmController : public QObject {
  Q_OBJECT

 public:
  // The buttons are made on `back`.
  AlarmController(QWidget* back, const SettingsStore& settings);

  // Start-up: the alarm as it was stored; the timer runs when it is on.
  void Start(std::int16_t enabled, const std::string& time);
  void Stop();

  void Place(const PlacedItem& item);
  void ApplyAppearance(const QFont& font, const GeneralSettings& general);

  void cm3Alarm_Click(int index);
  void tmrAlarm_Timer();
  AlarmTimerState timerState() const { return timerState_; }

  std::array<controls::Command3D*, 2> cm3Alarm{};
  std::array<QPixmap, 2> imgAlarm;  // (0) alarm off, (1) alarm on
  QTimer tmrAlarm;
  AlarmEngineState AlarmEngine;
  std::int16_t AlarmEnabled = 0;
  std::string AlarmTime = "00:00";

 private:
  void RunTimer(AlarmTimerState state);
  void ShowToggle();

  QWidget* back_;
  const SettingsStore& settings_;
  AlarmTimerState timerState_ = AlarmTimerState::Stopped;
};

}  // namespace vesk
