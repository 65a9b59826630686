// Tab "ﾍﾟｰｼﾞ": how many page buttons the bar shows, the pages' titles, the
// page buttons' style and tips, and fast page switching.
#pragma once

#include <array>
#include <string>

#include "bar/setup/setup_tab.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vesk {

class PageTab : public SetupTab {
 public:
  PageTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  std::array<QLabel*, 2> lblButtonNum{};  // (0) caption, (1) the count
  QSlider* sldButtonNum = nullptr;
  QLabel* lblTitle = nullptr;
  QListWidget* lstTitle = nullptr;
  QLineEdit* txtTitle = nullptr;
  QPushButton* cmdRegist = nullptr;
  QGroupBox* fraPageButton = nullptr;
  std::array<QRadioButton*, 3> optPageButton{};
  QButtonGroup* grpPageButton = nullptr;
  std::array<QCheckBox*, 2> chkTips{};  // only (1); (0) is on tab "ｱｲｺﾝ"
  QCheckBox* chkPageChangeAccelerate = nullptr;

  // The fifteen titles as registered, stored with the page count whatever
  // it is: a title beyond the count survives an update.
  std::array<std::string, kPageCount + 1> PendingPageTitle;  // [1..15]

  void sldButtonNum_Change();
  void lblButtonNum_Change();
  void lstTitle_Click();
  void cmdRegist_Click();

 protected:
  void makeControls() override;

 private:
  // Shows the page count; a new count refills the title list.
  void SetButtonNumCaption(int count);
};

}  // namespace vesk
