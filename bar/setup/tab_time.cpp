/*
 * Builds the tab for the time panel and the time signal, two groups of settings that are switched
 * on separately. Each check box enables only its own dependent controls. The clock mode passes
 * from load to save through PendingTimeMode, while the sound file's name lives in its text box,
 * which load fills and which browsing, testing and saving all use.
 */
#include "bar/setup/tab_time.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

#include "bar/setup/sound_file_box.h"
#include "bar/setup/tab_controls.h"
#include "platform/sound/sound.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using system::TwipsToPixelRect;

TimeTab::TimeTab() : SetupTab(QCoreApplication::translate("TimeTab", "時刻")) {}

void TimeTab::makeControls() {
  chkTimePnl = MakeCheckBox(this, QCoreApplication::translate("TimeTab", "時刻ﾊﾟﾈﾙを表示する"), TabRect(240, 480, 2415, 375));
  connect(chkTimePnl, &QCheckBox::clicked, this, &TimeTab::chkTimePnl_Click);

  fraTimeMode = MakeFrame(this, QCoreApplication::translate("TimeTab", "表示方法"), TabRect(240, 960, 6015, 855));
  optTimeMode[0] = MakeOption(fraTimeMode, QCoreApplication::translate("TimeTab", "12時間表示"), TwipsToPixelRect(240, 360, 1695, 255));
  optTimeMode[1] = MakeOption(fraTimeMode, QCoreApplication::translate("TimeTab", "24時間表示"), TwipsToPixelRect(1800, 360, 1575, 255));
  grpTimeMode = MakeOptionGroup(this, optTimeMode);
  optTimeMode[0]->setChecked(true);
  connect(grpTimeMode, &QButtonGroup::idClicked, this, &TimeTab::optTimeMode_Click);

  fraTimeSignal = MakeFrame(this, QCoreApplication::translate("TimeTab", "時報"), TabRect(240, 1920, 6015, 1695));
  chkTimeSignal = MakeCheckBox(fraTimeSignal, QCoreApplication::translate("TimeTab", "時報を鳴らす"), TwipsToPixelRect(240, 240, 1455, 375));
  connect(chkTimeSignal, &QCheckBox::clicked, this, &TimeTab::chkTimeSignal_Click);
  lbltimesignalWav = MakeLabel(fraTimeSignal, QCoreApplication::translate("TimeTab", "WAVﾌｧｲﾙ名："), TwipsToPixelRect(240, 720, 1215, 255));
  txtTimeSignalWav = MakeTextBox(fraTimeSignal, TwipsToPixelRect(1440, 720, 3015, 285));
  cmdTimeSignalWavRef = MakeButton(fraTimeSignal, QCoreApplication::translate("TimeTab", "参照(&F)"), TwipsToPixelRect(4560, 720, 1335, 375));
  cmdTimeSignalWavTest = MakeButton(fraTimeSignal, QCoreApplication::translate("TimeTab", "ﾃｽﾄ(&T)"), TwipsToPixelRect(4560, 1200, 1335, 375));
  connect(cmdTimeSignalWavRef, &QPushButton::clicked, this, &TimeTab::cmdTimeSignalWavRef_Click);
  connect(cmdTimeSignalWavTest, &QPushButton::clicked, this, &TimeTab::cmdTimeSignalWavTest_Click);
}

void TimeTab::load(const SettingsRecord& record) {
  const auto& time = record.Time;
  SetCheckValue(chkTimePnl, time.Visible);
  // Neither check box emits clicked when set through setChecked, so load calls both handlers
  // itself to bring the enabled states in line.
  chkTimePnl_Click();
  // Held apart from the buttons, so a stored mode that matches neither option is saved unchanged
  // unless one is clicked.
  PendingTimeMode = time.Mode;
  SelectOption(grpTimeMode, time.Mode);
  SetCheckValue(chkTimeSignal, time.TimeSignal);
  chkTimeSignal_Click();
  // Setting the text works on a disabled box too, so the file name is shown even with the signal
  // off.
  txtTimeSignalWav->setText(QString::fromStdString(time.TimeSignalWavFileName));
}

void TimeTab::save(SettingsInput& input) const {
  input.Time.Visible = CheckValue(chkTimePnl);
  input.Time.Mode = PendingTimeMode;
  input.Time.TimeSignal = CheckValue(chkTimeSignal);
  // Saved whether or not the signal is on, so switching it off does not lose the file name.
  input.Time.TimeSignalWavFileName = txtTimeSignalWav->text().toStdString();
}

// The time signal sounds whether or not the panel is shown.
void TimeTab::chkTimePnl_Click() { fraTimeMode->setEnabled(chkTimePnl->isChecked()); }

void TimeTab::optTimeMode_Click(int index) { PendingTimeMode = static_cast<std::int16_t>(index); }

// The three controls are disabled one by one because the check box sits in the same frame:
// disabling the frame would disable the check box too, and the signal could not be switched on
// again.
void TimeTab::chkTimeSignal_Click() {
  const bool on = chkTimeSignal->isChecked();
  // The list's type is spelled out because the pointers are of different classes and no common
  // type could be deduced from them.
  for (QWidget* control : std::initializer_list<QWidget*>{txtTimeSignalWav, cmdTimeSignalWavRef, cmdTimeSignalWavTest})
    control->setEnabled(on);
}

void TimeTab::cmdTimeSignalWavRef_Click() { BrowseForSoundFile(window(), txtTimeSignalWav); }

// Plays what the box holds now, so a name can be tried before it is saved. SND_ASYNC asks for
// playback without waiting for the sound to end, which keeps the window responsive.
void TimeTab::cmdTimeSignalWavTest_Click() {
  sound::PlaySound(txtTimeSignalWav->text().toStdString(), sound::SND_ASYNC);
}

}  // namespace vesk
