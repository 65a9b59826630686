// Tab "日付": the date panel and the language of its weekday.
#pragma once

#include <array>
#include <cstdint>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace vesk {

class DateTab : public SetupTab {
 public:
  DateTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QCheckBox* chkDatePnl = nullptr;
  QGroupBox* fraDateMode = nullptr;
  std::array<QRadioButton*, 2> optDateMode{};  // English, Japanese weekday
  QButtonGroup* grpDateMode = nullptr;

  // The stored mode until an option is clicked.
  std::int16_t PendingDateMode = 0;

  void chkDatePnl_Click();
  void optDateMode_Click(int index);

 protected:
  void makeControls() override;
};

}  // namespace vesk
