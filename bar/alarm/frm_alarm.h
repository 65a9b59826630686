// The alarm time dialog: hour and minute fields with arrow pairs. OK accepts
// the time shown; the bar then takes it and switches the alarm on if it was
// off.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk::controls {
class UpDown;
}  // namespace vesk::controls

namespace vesk {

class frmAlarm : public QDialog {
  Q_OBJECT

 public:
  // Opens on `alarmTime` ("HH:MM").
  frmAlarm(QWidget* parent, const std::string& alarmTime);

  // "HH:MM" from the two fields.
  std::string ChosenTime() const;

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
  void Form_Load(const std::string& alarmTime);
  void txtAlarm_KeyUp(int index);
  void updAlarm_Click(int index, bool up);
};

}  // namespace vesk
