/*
 * Shows the date panel's settings and collects them again for the savers. The mode travels through
 * PendingDateMode rather than the option buttons: load fills it, a click replaces it, and save
 * writes it out.
 */
#include "bar/setup/tab_date.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>

#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using system::TwipsToPixelRect;

DateTab::DateTab() : SetupTab(QCoreApplication::translate("DateTab", "日付")) {}

void DateTab::makeControls() {
  chkDatePnl = MakeCheckBox(this, QCoreApplication::translate("DateTab", "日付ﾊﾟﾈﾙを表示する"), TabRect(240, 480, 2415, 375));
  connect(chkDatePnl, &QCheckBox::clicked, this, &DateTab::chkDatePnl_Click);

  fraDateMode = MakeFrame(this, QCoreApplication::translate("DateTab", "表示方法"), TabRect(240, 960, 6015, 1215));
  optDateMode[0] = MakeOption(fraDateMode, QCoreApplication::translate("DateTab", "曜日を英語で表示する"), TwipsToPixelRect(240, 360, 2415, 255));
  optDateMode[1] = MakeOption(fraDateMode, QCoreApplication::translate("DateTab", "曜日を日本語で表示する"), TwipsToPixelRect(240, 720, 2415, 255));
  grpDateMode = MakeOptionGroup(this, optDateMode);
  // A starting choice for the case that load meets a mode outside the group, which SelectOption
  // refuses.
  optDateMode[0]->setChecked(true);
  connect(grpDateMode, &QButtonGroup::idClicked, this, &DateTab::optDateMode_Click);
}

void DateTab::load(const SettingsRecord& record) {
  SetCheckValue(chkDatePnl, record.Date.Visible);
  // Setting the box from code emits no clicked, so the frame is matched to it here.
  chkDatePnl_Click();
  // Kept as stored, so a mode without an option survives a save until the user clicks one.
  PendingDateMode = record.Date.Mode;
  SelectOption(grpDateMode, record.Date.Mode);
}

void DateTab::save(SettingsInput& input) const {
  input.Date.Visible = CheckValue(chkDatePnl);
  input.Date.Mode = PendingDateMode;
}

void DateTab::chkDatePnl_Click() { fraDateMode->setEnabled(chkDatePnl->isChecked()); }

void DateTab::optDateMode_Click(int index) { PendingDateMode = static_cast<std::int16_t>(index); }

}  // namespace vesk
