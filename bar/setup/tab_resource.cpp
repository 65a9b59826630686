/*
 * Builds the resource panel's tab: two colour thresholds moved by arrows, and a choice of display
 * mode. The yellow and red boxes themselves hold the thresholds; each arrow press parses them,
 * passes both numbers through AfterArrow and writes back what changed. The green box mirrors
 * yellow and is not saved. The mode goes from load to save through PendingResourceMode, which a
 * click replaces.
 */
#include "bar/setup/tab_resource.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "bar/setup/panel_tab_rules.h"
#include "bar/setup/tab_controls.h"
#include "common/appearance.h"
#include "platform/controls/color.h"
#include "platform/controls/up_down.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// The boxes change only through the arrows; the green one is no setting
// and is greyed.
QLineEdit* MakeThresholdBox(QWidget* parent, const QRect& place, const QColor& background) {
  QLineEdit* box = MakeTextBox(parent, place);
  box->setReadOnly(true);
  // The palette is copied and only its Base colour replaced, so the box keeps its other colours.
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, background);
  box->setPalette(palette);
  return box;
}

// toInt gives 0 for an empty text or one that is no number, so an arrow pressed on such a box
// counts from 0.
int BoxNumber(const QLineEdit* box) { return box->text().toInt(); }

}  // namespace

ResourceTab::ResourceTab() : SetupTab(QCoreApplication::translate("ResourceTab", "ﾘｿｰｽ")) {}

void ResourceTab::makeControls() {
  chkResourcePnl = MakeCheckBox(this, QCoreApplication::translate("ResourceTab", "ﾘｿｰｽﾊﾟﾈﾙを表示する"), TabRect(240, 480, 3495, 375));
  connect(chkResourcePnl, &QCheckBox::clicked, this, &ResourceTab::chkResourcePnl_Click);

  fraResourceColor = MakeFrame(this, QCoreApplication::translate("ResourceTab", "色の設定"), TabRect(240, 960, 3015, 1815));
  const QString names[] = {QCoreApplication::translate("ResourceTab", "緑色表示："), QCoreApplication::translate("ResourceTab", "黄色表示："), QCoreApplication::translate("ResourceTab", "赤色表示：")};
  const QString units[] = {QCoreApplication::translate("ResourceTab", "%以上"), QCoreApplication::translate("ResourceTab", "%未満"), QCoreApplication::translate("ResourceTab", "%未満")};
  for (int i = 0; i < 3; ++i) {
    const double row = 480.0 * i;
    // Rows are 480 apart and captions sit 120 below the top of their box: for i = 2 the offset is
    // 960, the caption starts at 1320 and the box at 1200.
    lblResourceColor[i] = MakeLabel(fraResourceColor, names[i], TwipsToPixelRect(240, 360 + row, 975, 375));
    // The panel's colours; greyed as every caption is while the panel is off.
    QPalette colored = lblResourceColor[i]->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
      colored.setColor(group, QPalette::WindowText, controls::ColorFromBgr(kResourceColors[i]));
    lblResourceColor[i]->setPalette(colored);
    txtResourceColor[i] = MakeThresholdBox(fraResourceColor, TwipsToPixelRect(1200, 240 + row, 375, 375),
                                           i == 0 ? window()->palette().color(QPalette::Button) : QColor(Qt::white));
    lblResourceColor[3 + i] = MakeLabel(fraResourceColor, units[i], TwipsToPixelRect(1920, 360 + row, 975, 255));
  }
  for (int i = 0; i < 2; ++i) {
    auto* arrows = new controls::UpDown(fraResourceColor);
    // Arrow pair i belongs to box i + 1, as green has none. Pair 0 starts at 720, the top of the
    // yellow box (240 + 480), and pair 1 at 1200, the top of the red one. The left edge at 1560
    // overlaps the box, which ends at 1575, by 15 twips.
    arrows->setGeometry(TwipsToPixelRect(1560, 720 + 480.0 * i, 240, 375));
    // The index is captured by value, because the loop variable is gone by the time an arrow is
    // pressed.
    connect(arrows, &controls::UpDown::UpClick, this, [this, i] { updResourceColor_UpClick(i); });
    connect(arrows, &controls::UpDown::DownClick, this, [this, i] { updResourceColor_DownClick(i); });
    updResourceColor[i] = arrows;
  }

  fraResourceMode = MakeFrame(this, QCoreApplication::translate("ResourceTab", "表示方法"), TabRect(3360, 960, 2895, 1815));
  optResourceMode[0] = MakeOption(fraResourceMode, QCoreApplication::translate("ResourceTab", "ｼｽﾃﾑﾘｿｰｽを表示する"), TwipsToPixelRect(240, 360, 2175, 375));
  optResourceMode[1] = MakeOption(fraResourceMode, QCoreApplication::translate("ResourceTab", "GDI/USERﾘｿｰｽを表示する"), TwipsToPixelRect(240, 720, 2175, 615));
  grpResourceMode = MakeOptionGroup(this, optResourceMode);
  optResourceMode[0]->setChecked(true);
  connect(grpResourceMode, &QButtonGroup::idClicked, this, &ResourceTab::optResourceMode_Click);
}

void ResourceTab::load(const SettingsRecord& record) {
  const auto& resource = record.Resource;
  SetCheckValue(chkResourcePnl, resource.Visible);
  // Called directly because setChecked does not emit clicked, and the frames must match the loaded
  // state.
  chkResourcePnl_Click();
  // Green starts where yellow ends.
  txtResourceColor[1]->setText(QString::number(resource.ResourceYellow));
  txtResourceColor[0]->setText(QString::number(resource.ResourceYellow));
  txtResourceColor[2]->setText(QString::number(resource.ResourceRed));
  // A mode no option stands for stays pending until an option is clicked.
  PendingResourceMode = resource.Mode;
  SelectOption(grpResourceMode, resource.Mode);
}

void ResourceTab::save(SettingsInput& input) const {
  input.Resource.Visible = CheckValue(chkResourcePnl);
  input.Resource.Mode = PendingResourceMode;
  // The boxes' texts: a box that holds no number is refused.
  input.Resource.ResourceYellow = txtResourceColor[1]->text().toStdString();
  input.Resource.ResourceRed = txtResourceColor[2]->text().toStdString();
}

// Disabling a frame disables the controls inside it as well. Their values stay, and save still
// writes them while the panel is off.
void ResourceTab::chkResourcePnl_Click() {
  const bool shown = chkResourcePnl->isChecked();
  fraResourceColor->setEnabled(shown);
  fraResourceMode->setEnabled(shown);
}

void ResourceTab::optResourceMode_Click(int index) { PendingResourceMode = static_cast<std::int16_t>(index); }

void ResourceTab::updResourceColor_UpClick(int index) {
  // Index 0 is the yellow pair; the other one is red.
  PressThresholdArrow(index == 0 ? ThresholdArrow::YellowUp : ThresholdArrow::RedUp);
}

void ResourceTab::updResourceColor_DownClick(int index) {
  PressThresholdArrow(index == 0 ? ThresholdArrow::YellowDown : ThresholdArrow::RedDown);
}

// Both numbers go in together and either may come back changed, so each is compared on its own. If
// 30 and 10 become 31 and 10, the yellow and green boxes show 31 and the red box is left alone.
void ResourceTab::PressThresholdArrow(ThresholdArrow arrow) {
  const Thresholds before{BoxNumber(txtResourceColor[1]), BoxNumber(txtResourceColor[2])};
  const Thresholds after = AfterArrow(before, arrow);
  if (after.yellow != before.yellow) {
    txtResourceColor[1]->setText(QString::number(after.yellow));
    // Green has to be written along with yellow, or the two boxes would show different limits for
    // the same boundary.
    txtResourceColor[0]->setText(QString::number(after.yellow));
  }
  if (after.red != before.red) txtResourceColor[2]->setText(QString::number(after.red));
}

}  // namespace vesk
