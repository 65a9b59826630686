// Tab "ﾘｿｰｽ": the resource panel, the thresholds of its colours and whether
// it shows the system resources or GDI and USER apart.
#pragma once

#include <array>
#include <cstdint>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vesk::controls {
class UpDown;
}  // namespace vesk::controls

namespace vesk {

enum class ThresholdArrow;

class ResourceTab : public SetupTab {
 public:
  ResourceTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QCheckBox* chkResourcePnl = nullptr;
  QGroupBox* fraResourceColor = nullptr;
  // (0..2) green, yellow, red before their boxes; (3..5) the units after them
  std::array<QLabel*, 6> lblResourceColor{};
  std::array<QLineEdit*, 3> txtResourceColor{};  // (0) green, (1) yellow, (2) red
  std::array<controls::UpDown*, 2> updResourceColor{};  // (0) yellow, (1) red
  QGroupBox* fraResourceMode = nullptr;
  std::array<QRadioButton*, 2> optResourceMode{};
  QButtonGroup* grpResourceMode = nullptr;

  // The stored mode; a mode no option stands for stays until an option is
  // clicked.
  std::int16_t PendingResourceMode = 0;

  void chkResourcePnl_Click();
  void optResourceMode_Click(int index);
  void updResourceColor_UpClick(int index);
  void updResourceColor_DownClick(int index);

 protected:
  void makeControls() override;

 private:
  // Both threshold boxes (and the green one) after an arrow press.
  void PressThresholdArrow(ThresholdArrow arrow);
};

}  // namespace vesk
