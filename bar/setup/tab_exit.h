// Tab "Windows終了": the Windows-exit button.
#pragma once

#include "bar/setup/setup_tab.h"

class QCheckBox;

namespace vesk {

class ExitTab : public SetupTab {
 public:
  ExitTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QCheckBox* chkExitPnl = nullptr;

 protected:
  void makeControls() override;
};

}  // namespace vesk
