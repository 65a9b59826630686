// Tab "ﾍﾟｰｼﾞ": the page buttons and the page titles.
// Until its controls are built, the tab stores back what the settings hold.
#include "bar/setup/frm_setup.h"

#include "bar/setup/pending_values.h"
#include "settings/settings.h"

namespace vesk {

void frmSetup::BuildPageTab(QWidget* /*page*/) {}

void frmSetup::LoadPageTab() { PendingPageTitle = Settings.Page.Title; }

void frmSetup::FillPageSources(SetupSources& sources) const {
  const auto& page = Settings.Page;
  sources.sldButtonNum = page.ButtonNum;
  sources.chkPageChangeAccelerate = page.PageChangeAccelerate;
  sources.chkTips[1] = page.HelpTips;
  if (page.ButtonStyle >= 0 && page.ButtonStyle < 3)
    sources.optPageButton[static_cast<std::size_t>(page.ButtonStyle)] = true;
}

}  // namespace vesk
