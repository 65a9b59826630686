// Tab "ｱﾗｰﾑ": the alarm panel, how the alarm rings, and its sound with a test
// that plays it as the alarm would, once or every interval until stopped.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vesk::controls {
class UpDown;
}  // namespace vesk::controls

namespace vesk {

class AlarmTab : public SetupTab {
 public:
  AlarmTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;
  // Shows the interval as the saver stored it (an empty box or 0 became 1).
  void showSaved(const SettingsInput& input) override;
  // The test ends with the dialog; a sound already started plays to its end.
  void dialogFinished() override;

  QCheckBox* chkAlarmPnl = nullptr;
  QGroupBox* fraAlarmMode = nullptr;
  std::array<QRadioButton*, 2> optAlarmMode{};  // once, repeatedly
  QButtonGroup* grpAlarmMode = nullptr;
  std::array<QLabel*, 2> lblAlarmInterval{};  // (0) before the box, (1) after the arrows
  QLineEdit* txtAlarmInterval = nullptr;
  controls::UpDown* updAlarmInterval = nullptr;
  QLabel* lblAlarmWav = nullptr;
  QLineEdit* txtAlarmWav = nullptr;
  QPushButton* cmdAlarmWavRef = nullptr;
  QPushButton* cmdAlarmWavTest = nullptr;
  QTimer tmrTest;  // the repeating alarm test
  // 1 while the repeating alarm test plays the sound every interval.
  std::int16_t AlarmTestRunning = 0;

  // The stored mode until an option is clicked.
  std::int16_t PendingAlarmMode = 0;

  void chkAlarmPnl_Click();
  void optAlarmMode_Click(int index);
  void txtAlarmInterval_KeyUp();
  void updAlarmInterval_UpClick();
  void updAlarmInterval_DownClick();
  void cmdAlarmWavRef_Click();
  void cmdAlarmWavTest_Click();
  void tmrTest_Timer();

 protected:
  void makeControls() override;

 private:
  void StopAlarmTest();
};

}  // namespace vesk
