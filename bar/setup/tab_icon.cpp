// Tab "ｱｲｺﾝ": the launcher buttons' style, whether their icons' background
// is transparent, their tips, and keeping the bar above other windows.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>

#include "bar/setup/frm_setup.h"
#include "bar/setup/tab_controls.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using platform::TwipsToPixelRect;

void frmSetup::BuildIconTab(QWidget* page) {
  fraLaunchButton = MakeFrame(page, "ﾎﾞﾀﾝ", TabRect(240, 480, 6015, 1455));
  const char* const styles[] = {"平面", "3D", "ｱｸﾃｨﾌﾞ"};
  for (int i = 0; i < 3; ++i)
    optLaunchButton[i] = MakeOption(fraLaunchButton, styles[i], TwipsToPixelRect(360, 360 + 360 * i, 1215, 255));
  optLaunchButton[0]->setChecked(true);

  fraTransparent = MakeFrame(page, "背景の透過", TabRect(240, 2040, 6015, 1215));
  optIconTransparent[0] = MakeOption(fraTransparent, "行わない", TwipsToPixelRect(360, 360, 1215, 255));
  optIconTransparent[1] =
      MakeOption(fraTransparent, "行う (High Color以上のマシンのみ)", TwipsToPixelRect(360, 720, 5295, 255));
  optIconTransparent[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(optIconTransparent[i], &QRadioButton::clicked, this, [this, i] { optIconTransparent_Click(i); });

  chkTips[0] = MakeCheckBox(page, "ﾍﾙﾌﾟﾁｯﾌﾟの表示", TabRect(240, 3360, 1815, 375));
  chkDisplayTop = MakeCheckBox(page, "常に前面に表示する", TabRect(2280, 3360, 2175, 375));
}

void frmSetup::LoadIconTab() {
  SetCheckValue(chkTips[0], settings().Launch.HelpTips);
  SetCheckValue(chkDisplayTop, settings().General.DisplayTop);
  SelectOption(optLaunchButton, settings().Launch.ButtonStyle);
  SelectOption(optIconTransparent, settings().Launch.IconTransparent);
}

void frmSetup::FillIconSources(SetupSources& sources) const {
  sources.chkTips[0] = CheckValue(chkTips[0]);
  sources.optLaunchButton = OptionValues(optLaunchButton);
  sources.optIconTransparent = OptionValues(optIconTransparent);
  sources.chkDisplayTop = CheckValue(chkDisplayTop);
}

void frmSetup::optIconTransparent_Click(int index) {
  // The bar sets its buttons' transparency only when it starts.
  if (index != settings().Launch.IconTransparent)
    platform::ShowMessage(this, QString::fromUtf8("この設定は、次回Veskを起動時に有効になります。"),
                          QCoreApplication::applicationName(), platform::MessageIcon::None);
}

}  // namespace vesk
