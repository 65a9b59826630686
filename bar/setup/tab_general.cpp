// Tab "全体": the font and the background of the bar.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include <string>

#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildGeneralTab(QWidget* /*page*/) {}

void frmSetup::LoadGeneralTab() {}

void frmSetup::FillGeneralSources(SetupSources& sources) const {
  const auto& general = Settings.General;
  sources.lblFontName[1] = general.FontName;
  sources.txtFontSize = general.FontSize;
  sources.chk3D = general.Font3D;
  sources.lblFontStyle = std::string(general.FontBold == 1 ? "Bold " : "") + (general.FontItalic == 1 ? "Italic" : "");
  sources.lblFontColor[1] = general.FontColor;
  sources.lblBackColor[1] = general.BackColor;
  sources.txtBackImage = general.BackImage;
}

}  // namespace vesk
