// Tab "ｱｲｺﾝ": the launcher buttons' style, whether their icons' background
// is transparent, their tips, and keeping the bar above other windows.
#pragma once

#include <array>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace vesk {

class SettingsStore;

class IconTab : public SetupTab {
 public:
  // The transparency notice compares with what `store` holds.
  explicit IconTab(const SettingsStore& store);

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QGroupBox* fraLaunchButton = nullptr;
  std::array<QRadioButton*, 3> optLaunchButton{};  // flat, 3D, active
  QButtonGroup* grpLaunchButton = nullptr;
  QGroupBox* fraTransparent = nullptr;
  std::array<QRadioButton*, 2> optIconTransparent{};  // no, yes
  QButtonGroup* grpIconTransparent = nullptr;
  std::array<QCheckBox*, 1> chkTips{};  // (0); (1) is on tab "ﾍﾟｰｼﾞ"
  QCheckBox* chkDisplayTop = nullptr;

  void optIconTransparent_Click(int index);

 protected:
  void makeControls() override;

 private:
  const SettingsStore& store_;
};

}  // namespace vesk
