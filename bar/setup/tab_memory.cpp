/*
 * Builds the memory panel's tab and moves its settings between the record, the controls and the
 * SettingsInput. Visibility and type are read from the controls on save, but the display mode
 * travels through PendingMemoryMode, which load sets and a click replaces. makeControls must come
 * first, as the other methods use its controls.
 */
#include "bar/setup/tab_memory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>

#include "bar/setup/tab_controls.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using system::TwipsToPixelRect;

MemoryTab::MemoryTab() : SetupTab(QCoreApplication::translate("MemoryTab", "ﾒﾓﾘｰ")) {}

void MemoryTab::makeControls() {
  chkMemoryPnl = MakeCheckBox(this, QCoreApplication::translate("MemoryTab", "ﾒﾓﾘｰﾊﾟﾈﾙを表示する"), TabRect(240, 480, 3615, 375));
  connect(chkMemoryPnl, &QCheckBox::clicked, this, &MemoryTab::chkMemoryPnl_Click);

  fraMemoryType = MakeFrame(this, QCoreApplication::translate("MemoryTab", "表示対象"), TabRect(240, 960, 6015, 1575));
  optMemoryType[0] = MakeOption(fraMemoryType, QCoreApplication::translate("MemoryTab", "物理ﾒﾓﾘ"), TwipsToPixelRect(240, 360, 1695, 255));
  optMemoryType[1] = MakeOption(fraMemoryType, QCoreApplication::translate("MemoryTab", "ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ"), TwipsToPixelRect(240, 720, 1695, 255));
  // This box is 495 high against 255 for the two above. Starting at 960 keeps its centre near
  // 1207, one step of 360 below the 847 of the option before it.
  optMemoryType[2] = MakeOption(fraMemoryType, QCoreApplication::translate("MemoryTab", "物理ﾒﾓﾘ/ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ"), TwipsToPixelRect(240, 960, 2535, 495));
  grpMemoryType = MakeOptionGroup(this, optMemoryType);
  optMemoryType[0]->setChecked(true);

  fraMemoryMode = MakeFrame(this, QCoreApplication::translate("MemoryTab", "表示方法"), TabRect(240, 2640, 6015, 1095));
  optMemoryMode[0] = MakeOption(fraMemoryMode, QCoreApplication::translate("MemoryTab", "バイト数で表示する"), TwipsToPixelRect(240, 360, 2055, 255));
  optMemoryMode[1] = MakeOption(fraMemoryMode, QCoreApplication::translate("MemoryTab", "%で表示する"), TwipsToPixelRect(240, 720, 2655, 255));
  grpMemoryMode = MakeOptionGroup(this, optMemoryMode);
  optMemoryMode[0]->setChecked(true);
  connect(grpMemoryMode, &QButtonGroup::idClicked, this, &MemoryTab::optMemoryMode_Click);
}

void MemoryTab::load(const SettingsRecord& record) {
  const auto& memory = record.Memory;
  SetCheckValue(chkMemoryPnl, memory.Visible);
  // The handler hangs on clicked, which setChecked does not emit, so it is called here to bring
  // the frame in line with the loaded state.
  chkMemoryPnl_Click();
  // Kept apart from the buttons so that a stored mode without a button, say 5, is saved again as 5
  // if nobody clicks.
  PendingMemoryMode = memory.Mode;
  SelectOption(grpMemoryMode, memory.Mode);
  SelectOption(grpMemoryType, memory.Type);
}

void MemoryTab::save(SettingsInput& input) const {
  input.Memory.Visible = CheckValue(chkMemoryPnl);
  input.Memory.Mode = PendingMemoryMode;
  // Unlike the mode, the type has no pending copy; what the group reports is what is saved.
  input.Memory.Type = SelectedOption(grpMemoryType);
}

// What the panel counts can be chosen with the panel hidden; only how it
// shows the count goes with the panel.
void MemoryTab::chkMemoryPnl_Click() { fraMemoryMode->setEnabled(chkMemoryPnl->isChecked()); }

void MemoryTab::optMemoryMode_Click(int index) { PendingMemoryMode = static_cast<std::int16_t>(index); }

}  // namespace vesk
