// The alarm time dialog: hour and minute fields with arrow pairs. OK stores
// Resume.AlarmTime and switches the alarm on if it was off.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class UpDown;
}

namespace vesk {

class frmAlarm : public QDialog {
  Q_OBJECT

 public:
  // `switchAlarmOn` is the bar's alarm toggle, called by OK when the alarm is off.
  frmAlarm(QWidget* parent, std::function<void()> switchAlarmOn);

  std::array<QLabel*, 2> lblAlarm{};
  std::array<QLineEdit*, 2> txtAlarm{};  // (0) hour, (1) minute
  std::array<controls::UpDown*, 2> updAlarm{};
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void txtAlarm_KeyUp(int index);
  void updAlarm_Click(int index, bool up);
  void cmdOk_Click();

  std::function<void()> switchAlarmOn_;
};

}  // namespace vesk
