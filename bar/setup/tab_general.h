// Tab "全体": the font of the bar's panels and buttons (name, size, style,
// 3D text, colour) and the bar's background (colour, picture), with a
// sample panel that shows every choice at once.
#pragma once

#include <QString>
#include <array>

#include "bar/setup/setup_tab.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk::controls {
class Panel3D;
class UpDown;
}  // namespace vesk::controls

namespace vesk {

class GeneralTab : public SetupTab {
 public:
  GeneralTab();

  void load(const SettingsRecord& record) override;
  void save(SettingsInput& input) const override;

  QGroupBox* fraFont = nullptr;
  std::array<QLabel*, 2> lblFontName{};  // (0) caption, (1) the font's name
  QLabel* lblFontStyle = nullptr;        // names the style, e.g. "Bold Italic"
  QPushButton* cmdChange = nullptr;
  std::array<QLabel*, 1> lblFontSize{};
  QLineEdit* txtFontSize = nullptr;
  controls::UpDown* updFontSize = nullptr;
  QCheckBox* chk3D = nullptr;
  std::array<QLabel*, 2> lblFontColor{};  // (1) the colour swatch
  QPushButton* cmdFontColor = nullptr;
  controls::Panel3D* pnlSample = nullptr;
  QGroupBox* fraBack = nullptr;
  std::array<QLabel*, 2> lblBackColor{};  // (1) the colour swatch
  QPushButton* cmdBackColor = nullptr;
  std::array<QLabel*, 3> lblBackImage{};  // only (2), the caption
  QLineEdit* txtBackImage = nullptr;
  QPushButton* cmdBackImage = nullptr;

  void cmdChange_Click();
  void updFontSize_UpClick();
  void updFontSize_DownClick();
  void txtFontSize_Change();
  void lblFontName_Change();
  void lblFontStyle_Change();
  void chk3D_Click();
  void cmdFontColor_Click();
  void cmdBackColor_Click();
  void cmdBackImage_Click();
  void txtBackImage_Change();

 protected:
  void makeControls() override;

 private:
  // Set the caption and run its change handling, as a label's change does.
  void SetFontNameCaption(const QString& name);
  void SetFontStyleCaption(const QString& style);
};

}  // namespace vesk
