// Tab "日付": the date panel and the language of its weekday.
#include <QCheckBox>
#include <QGroupBox>

#include "bar/setup/frm_setup.h"
#include "bar/setup/pending_values.h"
#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using platform::TwipsToPixelRect;

void frmSetup::BuildDateTab(QWidget* page) {
  chkDatePnl = MakeCheckBox(page, "日付ﾊﾟﾈﾙを表示する", TabRect(240, 480, 2415, 375));
  connect(chkDatePnl, &QCheckBox::clicked, this, &frmSetup::chkDatePnl_Click);

  fraDateMode = MakeFrame(page, "表示方法", TabRect(240, 960, 6015, 1215));
  optDateMode[0] = MakeOption(fraDateMode, "曜日を英語で表示する", TwipsToPixelRect(240, 360, 2415, 255));
  optDateMode[1] = MakeOption(fraDateMode, "曜日を日本語で表示する", TwipsToPixelRect(240, 720, 2415, 255));
  optDateMode[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(optDateMode[i], &QRadioButton::clicked, this, [this, i] { optDateMode_Click(i); });
}

void frmSetup::LoadDateTab() {
  SetCheckValue(chkDatePnl, settings().Date.Visible);
  chkDatePnl_Click();
  PendingDateMode = settings().Date.Mode;
  SelectOption(optDateMode, settings().Date.Mode);
}

void frmSetup::FillDateSources(SetupSources& sources) const { sources.chkDatePnl = CheckValue(chkDatePnl); }

void frmSetup::chkDatePnl_Click() { fraDateMode->setEnabled(chkDatePnl->isChecked()); }

void frmSetup::optDateMode_Click(int index) { PendingDateMode = static_cast<std::int16_t>(index); }

}  // namespace vesk
