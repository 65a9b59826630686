// Tab "ﾒﾓﾘｰ": the memory panel, what it counts and how it shows it.
#pragma once

#include <array>
#include <cstdint>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace vesk {

class MemoryTab : public SetupTab {
 public:
  MemoryTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QCheckBox* chkMemoryPnl = nullptr;
  QGroupBox* fraMemoryType = nullptr;
  std::array<QRadioButton*, 3> optMemoryType{};  // physical, paging file, both
  QButtonGroup* grpMemoryType = nullptr;
  QGroupBox* fraMemoryMode = nullptr;
  std::array<QRadioButton*, 2> optMemoryMode{};  // bytes, percent
  QButtonGroup* grpMemoryMode = nullptr;

  // The stored mode until an option is clicked.
  std::int16_t PendingMemoryMode = 0;

  void chkMemoryPnl_Click();
  void optMemoryMode_Click(int index);

 protected:
  void makeControls() override;
};

}  // namespace vesk
