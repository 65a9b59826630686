/*
 * Edits the page button count, the page titles and the page buttons' look. Control runs in a
 * chain: the slider's value is snapped to a multiple of three, shown in the count label, and a new
 * label text refills the title list, whose current row fills the text box. The register button
 * closes the loop by writing the text box into PendingPageTitle. Save reads the titles from that
 * array, so text typed but not registered is not stored.
 */
#include "bar/setup/tab_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "bar/setup/setup_logic.h"
#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using system::TwipsToPixelRect;

PageTab::PageTab() : SetupTab(QCoreApplication::translate("PageTab", "ﾍﾟｰｼﾞ")) {}

void PageTab::makeControls() {
  lblButtonNum[0] = MakeLabel(this, QCoreApplication::translate("PageTab", "ﾎﾞﾀﾝ数："), TabRect(120, 600, 735, 255), true);
  lblButtonNum[1] = MakeValueLabel(this, TabRect(960, 600, 375, 375));
  lblButtonNum[1]->setAlignment(Qt::AlignCenter);
  sldButtonNum = new QSlider(Qt::Horizontal, this);
  PlaceOnTab(sldButtonNum, 1440, 600, 1695, 495);
  sldButtonNum->setRange(kFewestPages, kMostPages);
  sldButtonNum->setSingleStep(3);
  sldButtonNum->setPageStep(3);
  sldButtonNum->setTickInterval(3);
  sldButtonNum->setTickPosition(QSlider::TicksBelow);
  // Set before valueChanged is connected, so this starting count does not run the handler; load is
  // what first fills the label and the list.
  sldButtonNum->setValue(9);
  // A drag changes the count once, when the slider is let go.
  sldButtonNum->setTracking(false);
  connect(sldButtonNum, &QSlider::valueChanged, this, &PageTab::sldButtonNum_Change);

  lblTitle = MakeLabel(this, QCoreApplication::translate("PageTab", "ﾀｲﾄﾙ："), TabRect(120, 1200, 735, 255), true);
  lstTitle = new QListWidget(this);
  PlaceOnTab(lstTitle, 960, 1200, 1815, 1035);
  QFont listFont(QString::fromUtf8("ＭＳ ゴシック"));
  listFont.setPointSizeF(9.75);
  lstTitle->setFont(listFont);
  // This signal also follows row changes made from code, which is how refilling the list reaches
  // the text box.
  connect(lstTitle, &QListWidget::currentRowChanged, this, &PageTab::lstTitle_Click);
  txtTitle = MakeTextBox(this, TabRect(2880, 1200, 2415, 375));
  cmdRegist = MakeButton(this, QCoreApplication::translate("PageTab", "<< 登録(&R)"), TabRect(2880, 1680, 1335, 375));
  connect(cmdRegist, &QPushButton::clicked, this, &PageTab::cmdRegist_Click);

  fraPageButton = MakeFrame(this, QCoreApplication::translate("PageTab", "ﾎﾞﾀﾝ"), TabRect(240, 2280, 6015, 855));
  optPageButton[0] = MakeOption(fraPageButton, QCoreApplication::translate("PageTab", "平面"), TwipsToPixelRect(360, 360, 855, 255));
  optPageButton[1] = MakeOption(fraPageButton, "3D", TwipsToPixelRect(1440, 360, 855, 255));
  optPageButton[2] = MakeOption(fraPageButton, QCoreApplication::translate("PageTab", "ｱｸﾃｨﾌﾞ"), TwipsToPixelRect(2400, 360, 975, 255));
  grpPageButton = MakeOptionGroup(this, optPageButton);
  optPageButton[0]->setChecked(true);

  chkTips[1] = MakeCheckBox(this, QCoreApplication::translate("PageTab", "ﾍﾙﾌﾟﾁｯﾌﾟの表示"), TabRect(240, 3360, 1815, 375));
  chkPageChangeAccelerate = MakeCheckBox(this, QCoreApplication::translate("PageTab", "ﾍﾟｰｼﾞを高速に切りかえる"), TabRect(2280, 3360, 2415, 375));
}

void PageTab::load(const SettingsRecord& record) {
  // The titles must be in place before the count is set, because a change of count builds the
  // list's lines from them.
  PendingPageTitle = record.Page.Title;
  // A count the slider cannot show leaves it at the value it was made with.
  const std::int16_t count = record.Page.ButtonNum;
  // If this moves the slider, sldButtonNum_Change runs inside the call, so the value read below is
  // already snapped. The caption is then up to date too, and the call below returns without
  // filling the list a second time.
  if (count >= sldButtonNum->minimum() && count <= sldButtonNum->maximum()) sldButtonNum->setValue(count);
  // The list follows the count the slider shows, even when it did not move.
  SetButtonNumCaption(sldButtonNum->value());
  SetCheckValue(chkPageChangeAccelerate, record.Page.PageChangeAccelerate);
  SetCheckValue(chkTips[1], record.Page.HelpTips);
  SelectOption(grpPageButton, record.Page.ButtonStyle);
}

void PageTab::save(SettingsInput& input) const {
  PageInput& page = input.Page;
  page.ButtonNum = sldButtonNum->value();
  page.PageChangeAccelerate = CheckValue(chkPageChangeAccelerate);
  // Titles are numbered from 1, so element 0 is never copied.
  for (int n = 1; n <= kPageCount; ++n) page.Title[n] = PendingPageTitle[n];
  page.HelpTips = CheckValue(chkTips[1]);
  page.ButtonStyle = SelectedOption(grpPageButton);
}

// An unsnapped value makes setValue enter this method again, and that inner call updates the
// caption. The outer call must then return, because its own value is the old one and would
// overwrite the new caption.
void PageTab::sldButtonNum_Change() {
  const int value = sldButtonNum->value();
  const int snapped = SnapToMultipleOfThree(value);
  if (snapped != value) {
    sldButtonNum->setValue(snapped);  // comes back here with the snapped value
    return;
  }
  SetButtonNumCaption(value);
}

void PageTab::SetButtonNumCaption(int count) {
  const QString caption = QString::number(count);
  if (lblButtonNum[1]->text() == caption) return;
  lblButtonNum[1]->setText(caption);
  lblButtonNum_Change();
}

// The count is read back from the label, where a text that is no number gives 0 and an empty list.
// The second loop condition keeps the index inside PendingPageTitle whatever the label says.
void PageTab::lblButtonNum_Change() {
  const int count = lblButtonNum[1]->text().toInt();
  lstTitle->clear();
  for (int n = 1; n <= count && n <= kPageCount; ++n)
    lstTitle->addItem(QString::fromStdString(TitleLine(n, PendingPageTitle[n])));
  // Goes from no current row to the first, which triggers lstTitle_Click and puts title 1 in the
  // text box.
  lstTitle->setCurrentRow(0);
}

void PageTab::lstTitle_Click() {
  const int row = lstTitle->currentRow();
  // The row is -1 while the list has no current item, and the text box then keeps its text. Rows
  // count from 0 and titles from 1, so row 2 shows title 3.
  if (row >= 0) txtTitle->setText(QString::fromStdString(PendingPageTitle[row + 1]));
}

void PageTab::cmdRegist_Click() {
  const int row = lstTitle->currentRow();
  if (row < 0) return;
  const std::string title = txtTitle->text().toStdString();
  // The line is changed in place, so the current row stays put. The list gets the text made by
  // TitleLine, while the array keeps the bare title.
  lstTitle->item(row)->setText(QString::fromStdString(TitleLine(row + 1, title)));
  PendingPageTitle[row + 1] = title;
}

}  // namespace vesk
