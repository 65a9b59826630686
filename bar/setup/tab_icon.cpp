/*
 * Builds the launcher icon tab, fills its controls from a settings record and writes their state
 * back into a SettingsInput. makeControls has to run before load or save, since both use the
 * controls it creates. Between load and save the choices live only in the controls. The
 * transparency click handler changes no setting; it only compares the click with the store's
 * record and may show a notice.
 */
#include "bar/setup/tab_icon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>

#include "bar/setup/tab_controls.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/settings_store.h"

namespace vesk {

using system::TwipsToPixelRect;

// The tab keeps a reference to the store, so the store must outlive it.
IconTab::IconTab(const SettingsStore& store) : SetupTab(QCoreApplication::translate("IconTab", "ｱｲｺﾝ")), store_(store) {}

void IconTab::makeControls() {
  fraLaunchButton = MakeFrame(this, QCoreApplication::translate("IconTab", "ﾎﾞﾀﾝ"), TabRect(240, 480, 6015, 1455));
  const QString styles[] = {QCoreApplication::translate("IconTab", "平面"), "3D", QCoreApplication::translate("IconTab", "ｱｸﾃｨﾌﾞ")};
  for (int i = 0; i < 3; ++i)
    optLaunchButton[i] = MakeOption(fraLaunchButton, styles[i], TwipsToPixelRect(360, 360 + 360 * i, 1215, 255));
  grpLaunchButton = MakeOptionGroup(this, optLaunchButton);
  optLaunchButton[0]->setChecked(true);

  fraTransparent = MakeFrame(this, QCoreApplication::translate("IconTab", "背景の透過"), TabRect(240, 2040, 6015, 1215));
  optIconTransparent[0] = MakeOption(fraTransparent, QCoreApplication::translate("IconTab", "行わない"), TwipsToPixelRect(360, 360, 1215, 255));
  optIconTransparent[1] =
      MakeOption(fraTransparent, QCoreApplication::translate("IconTab", "行う (High Color以上のマシンのみ)"), TwipsToPixelRect(360, 720, 5295, 255));
  grpIconTransparent = MakeOptionGroup(this, optIconTransparent);
  optIconTransparent[0]->setChecked(true);
  // idClicked reports clicks and not a setChecked call, so an option checked that way from code
  // shows no notice.
  connect(grpIconTransparent, &QButtonGroup::idClicked, this, &IconTab::optIconTransparent_Click);

  chkTips[0] = MakeCheckBox(this, QCoreApplication::translate("IconTab", "ﾍﾙﾌﾟﾁｯﾌﾟの表示"), TabRect(240, 3360, 1815, 375));
  chkDisplayTop = MakeCheckBox(this, QCoreApplication::translate("IconTab", "常に前面に表示する"), TabRect(2280, 3360, 2175, 375));
}

void IconTab::load(const SettingsRecord& record) {
  SetCheckValue(chkTips[0], record.Launch.HelpTips);
  SetCheckValue(chkDisplayTop, record.General.DisplayTop);
  SelectOption(grpLaunchButton, record.Launch.ButtonStyle);
  SelectOption(grpIconTransparent, record.Launch.IconTransparent);
}

void IconTab::save(SettingsInput& input) const {
  input.Launch.HelpTips = CheckValue(chkTips[0]);
  input.Launch.ButtonStyle = SelectedOption(grpLaunchButton);
  // Any id but 0 is saved as 1, including the -1 that checkedId gives when no option is checked.
  input.Launch.IconTransparent = grpIconTransparent->checkedId() == 0 ? 0 : 1;
  input.General.DisplayTop = CheckValue(chkDisplayTop);
}

// The comparison is with the stored value, not the previous click: with 0 stored, clicking option
// 1 shows the notice and going back to option 0 is silent.
void IconTab::optIconTransparent_Click(int index) {
  // The bar sets its buttons' transparency only when it starts.
  if (index != store_.record().Launch.IconTransparent)
    system::ShowMessage(window(), QCoreApplication::translate("IconTab", "この設定は、次回Veskを起動時に有効になります。"),
                          QCoreApplication::applicationName(), system::MessageIcon::None);
}

}  // namespace vesk
