// Tab "ﾒﾓﾘｰ": the memory panel, what it counts and how it shows it.
#include <QCheckBox>
#include <QGroupBox>

#include "bar/setup/frm_setup.h"
#include "bar/setup/pending_values.h"
#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using platform::TwipsToPixelRect;

void frmSetup::BuildMemoryTab(QWidget* page) {
  chkMemoryPnl = MakeCheckBox(page, "ﾒﾓﾘｰﾊﾟﾈﾙを表示する", TabRect(240, 480, 3615, 375));
  connect(chkMemoryPnl, &QCheckBox::clicked, this, &frmSetup::chkMemoryPnl_Click);

  fraMemoryType = MakeFrame(page, "表示対象", TabRect(240, 960, 6015, 1575));
  optMemoryType[0] = MakeOption(fraMemoryType, "物理ﾒﾓﾘ", TwipsToPixelRect(240, 360, 1695, 255));
  optMemoryType[1] = MakeOption(fraMemoryType, "ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ", TwipsToPixelRect(240, 720, 1695, 255));
  optMemoryType[2] = MakeOption(fraMemoryType, "物理ﾒﾓﾘ/ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ", TwipsToPixelRect(240, 960, 2535, 495));
  optMemoryType[0]->setChecked(true);

  fraMemoryMode = MakeFrame(page, "表示方法", TabRect(240, 2640, 6015, 1095));
  optMemoryMode[0] = MakeOption(fraMemoryMode, "バイト数で表示する", TwipsToPixelRect(240, 360, 2055, 255));
  optMemoryMode[1] = MakeOption(fraMemoryMode, "%で表示する", TwipsToPixelRect(240, 720, 2655, 255));
  optMemoryMode[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(optMemoryMode[i], &QRadioButton::clicked, this, [this, i] { optMemoryMode_Click(i); });
}

void frmSetup::LoadMemoryTab() {
  const auto& memory = settings().Memory;
  SetCheckValue(chkMemoryPnl, memory.Visible);
  chkMemoryPnl_Click();
  PendingMemoryMode = memory.Mode;
  SelectOption(optMemoryMode, memory.Mode);
  SelectOption(optMemoryType, memory.Type);
}

void frmSetup::FillMemorySources(SetupSources& sources) const {
  sources.chkMemoryPnl = CheckValue(chkMemoryPnl);
  sources.optMemoryType = OptionValues(optMemoryType);
}

// What the panel counts can be chosen with the panel hidden; only how it
// shows the count goes with the panel.
void frmSetup::chkMemoryPnl_Click() { fraMemoryMode->setEnabled(chkMemoryPnl->isChecked()); }

void frmSetup::optMemoryMode_Click(int index) { PendingMemoryMode = static_cast<std::int16_t>(index); }

}  // namespace vesk
