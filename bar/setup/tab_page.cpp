// Tab "ﾍﾟｰｼﾞ": how many page buttons the bar shows, the pages' titles, the
// page buttons' style and tips, and fast page switching.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "bar/setup/frm_setup.h"
#include "bar/setup/pending_values.h"
#include "bar/setup/setup_logic.h"
#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using platform::TwipsToPixelRect;

void frmSetup::BuildPageTab(QWidget* page) {
  lblButtonNum[0] = MakeLabel(page, "ﾎﾞﾀﾝ数：", TabRect(120, 600, 735, 255), true);
  lblButtonNum[1] = MakeValueLabel(page, TabRect(960, 600, 375, 375));
  lblButtonNum[1]->setAlignment(Qt::AlignCenter);
  sldButtonNum = new QSlider(Qt::Horizontal, page);
  PlaceOnTab(sldButtonNum, 1440, 600, 1695, 495);
  sldButtonNum->setRange(kFewestPages, kMostPages);
  sldButtonNum->setSingleStep(3);
  sldButtonNum->setPageStep(3);
  sldButtonNum->setTickInterval(3);
  sldButtonNum->setTickPosition(QSlider::TicksBelow);
  sldButtonNum->setValue(9);
  // A drag changes the count once, when the slider is let go.
  sldButtonNum->setTracking(false);
  connect(sldButtonNum, &QSlider::valueChanged, this, &frmSetup::sldButtonNum_Change);

  lblTitle = MakeLabel(page, "ﾀｲﾄﾙ：", TabRect(120, 1200, 735, 255), true);
  lstTitle = new QListWidget(page);
  PlaceOnTab(lstTitle, 960, 1200, 1815, 1035);
  QFont listFont(QString::fromUtf8("ＭＳ ゴシック"));
  listFont.setPointSizeF(9.75);
  lstTitle->setFont(listFont);
  connect(lstTitle, &QListWidget::currentRowChanged, this, &frmSetup::lstTitle_Click);
  txtTitle = MakeTextBox(page, TabRect(2880, 1200, 2415, 375));
  cmdRegist = MakeButton(page, "<< 登録(&R)", TabRect(2880, 1680, 1335, 375));
  connect(cmdRegist, &QPushButton::clicked, this, &frmSetup::cmdRegist_Click);

  fraPageButton = MakeFrame(page, "ﾎﾞﾀﾝ", TabRect(240, 2280, 6015, 855));
  optPageButton[0] = MakeOption(fraPageButton, "平面", TwipsToPixelRect(360, 360, 855, 255));
  optPageButton[1] = MakeOption(fraPageButton, "3D", TwipsToPixelRect(1440, 360, 855, 255));
  optPageButton[2] = MakeOption(fraPageButton, "ｱｸﾃｨﾌﾞ", TwipsToPixelRect(2400, 360, 975, 255));
  optPageButton[0]->setChecked(true);

  chkTips[1] = MakeCheckBox(page, "ﾍﾙﾌﾟﾁｯﾌﾟの表示", TabRect(240, 3360, 1815, 375));
  chkPageChangeAccelerate = MakeCheckBox(page, "ﾍﾟｰｼﾞを高速に切りかえる", TabRect(2280, 3360, 2415, 375));
}

void frmSetup::LoadPageTab() {
  PendingPageTitle = settings().Page.Title;
  // A count the slider cannot show leaves it at its design value.
  const std::int16_t count = settings().Page.ButtonNum;
  if (count >= sldButtonNum->minimum() && count <= sldButtonNum->maximum()) sldButtonNum->setValue(count);
  // The list follows the count the slider shows, even when it did not move.
  SetButtonNumCaption(sldButtonNum->value());
  SetCheckValue(chkPageChangeAccelerate, settings().Page.PageChangeAccelerate);
  SetCheckValue(chkTips[1], settings().Page.HelpTips);
  SelectOption(optPageButton, settings().Page.ButtonStyle);
}

void frmSetup::FillPageSources(SetupSources& sources) const {
  sources.sldButtonNum = static_cast<std::int16_t>(sldButtonNum->value());
  sources.chkPageChangeAccelerate = CheckValue(chkPageChangeAccelerate);
  sources.chkTips[1] = CheckValue(chkTips[1]);
  sources.optPageButton = OptionValues(optPageButton);
}

void frmSetup::sldButtonNum_Change() {
  const int value = sldButtonNum->value();
  const int snapped = SnapToMultipleOfThree(value);
  if (snapped != value) {
    sldButtonNum->setValue(snapped);  // comes back here with the snapped value
    return;
  }
  SetButtonNumCaption(value);
}

void frmSetup::SetButtonNumCaption(int count) {
  const QString caption = QString::number(count);
  if (lblButtonNum[1]->text() == caption) return;
  lblButtonNum[1]->setText(caption);
  lblButtonNum_Change();
}

void frmSetup::lblButtonNum_Change() {
  const int count = lblButtonNum[1]->text().toInt();
  lstTitle->clear();
  for (int n = 1; n <= count && n <= kPageCount; ++n)
    lstTitle->addItem(QString::fromStdString(TitleLine(n, PendingPageTitle[n])));
  lstTitle->setCurrentRow(0);
}

void frmSetup::lstTitle_Click() {
  const int row = lstTitle->currentRow();
  if (row >= 0) txtTitle->setText(QString::fromStdString(PendingPageTitle[row + 1]));
}

void frmSetup::cmdRegist_Click() {
  const int row = lstTitle->currentRow();
  if (row < 0) return;
  const std::string title = txtTitle->text().toStdString();
  lstTitle->item(row)->setText(QString::fromStdString(TitleLine(row + 1, title)));
  PendingPageTitle[row + 1] = title;
}

}  // namespace vesk
