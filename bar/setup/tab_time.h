// Tab "時刻": the time panel's clock and the hourly time signal.
#pragma once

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

namespace vesk {

class TimeTab : public SetupTab {
 public:
  TimeTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QCheckBox* chkTimePnl = nullptr;
  QGroupBox* fraTimeMode = nullptr;
  std::array<QRadioButton*, 2> optTimeMode{};  // 12-hour, 24-hour clock
  QButtonGroup* grpTimeMode = nullptr;
  QGroupBox* fraTimeSignal = nullptr;
  QCheckBox* chkTimeSignal = nullptr;
  QLabel* lbltimesignalWav = nullptr;
  QLineEdit* txtTimeSignalWav = nullptr;
  QPushButton* cmdTimeSignalWavRef = nullptr;
  QPushButton* cmdTimeSignalWavTest = nullptr;

  // The stored mode until an option is clicked.
  std::int16_t PendingTimeMode = 0;

  void chkTimePnl_Click();
  void optTimeMode_Click(int index);
  void chkTimeSignal_Click();
  void cmdTimeSignalWavRef_Click();
  void cmdTimeSignalWavTest_Click();

 protected:
  void makeControls() override;
};

}  // namespace vesk
