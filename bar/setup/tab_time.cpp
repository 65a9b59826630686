// Tab "時刻": the time panel's clock and the hourly time signal.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

#include "bar/setup/frm_setup.h"
#include "bar/setup/pending_values.h"
#include "bar/setup/sound_file_box.h"
#include "bar/setup/tab_controls.h"
#include "platform/sound/sound.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

using platform::TwipsToPixelRect;

void frmSetup::BuildTimeTab(QWidget* page) {
  chkTimePnl = MakeCheckBox(page, "時刻ﾊﾟﾈﾙを表示する", TabRect(240, 480, 2415, 375));
  connect(chkTimePnl, &QCheckBox::clicked, this, &frmSetup::chkTimePnl_Click);

  fraTimeMode = MakeFrame(page, "表示方法", TabRect(240, 960, 6015, 855));
  optTimeMode[0] = MakeOption(fraTimeMode, "12時間表示", TwipsToPixelRect(240, 360, 1695, 255));
  optTimeMode[1] = MakeOption(fraTimeMode, "24時間表示", TwipsToPixelRect(1800, 360, 1575, 255));
  optTimeMode[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(optTimeMode[i], &QRadioButton::clicked, this, [this, i] { optTimeMode_Click(i); });

  fraTimeSignal = MakeFrame(page, "時報", TabRect(240, 1920, 6015, 1695));
  chkTimeSignal = MakeCheckBox(fraTimeSignal, "時報を鳴らす", TwipsToPixelRect(240, 240, 1455, 375));
  connect(chkTimeSignal, &QCheckBox::clicked, this, &frmSetup::chkTimeSignal_Click);
  lbltimesignalWav = MakeLabel(fraTimeSignal, "WAVﾌｧｲﾙ名：", TwipsToPixelRect(240, 720, 1215, 255));
  txtTimeSignalWav = MakeTextBox(fraTimeSignal, TwipsToPixelRect(1440, 720, 3015, 285));
  cmdTimeSignalWavRef = MakeButton(fraTimeSignal, "参照(&F)", TwipsToPixelRect(4560, 720, 1335, 375));
  cmdTimeSignalWavTest = MakeButton(fraTimeSignal, "ﾃｽﾄ(&T)", TwipsToPixelRect(4560, 1200, 1335, 375));
  connect(cmdTimeSignalWavRef, &QPushButton::clicked, this, &frmSetup::cmdTimeSignalWavRef_Click);
  connect(cmdTimeSignalWavTest, &QPushButton::clicked, this, &frmSetup::cmdTimeSignalWavTest_Click);
}

void frmSetup::LoadTimeTab() {
  const auto& time = settings().Time;
  SetCheckValue(chkTimePnl, time.Visible);
  chkTimePnl_Click();
  PendingTimeMode = time.Mode;
  SelectOption(optTimeMode, time.Mode);
  SetCheckValue(chkTimeSignal, time.TimeSignal);
  chkTimeSignal_Click();
  txtTimeSignalWav->setText(QString::fromStdString(time.TimeSignalWavFileName));
}

void frmSetup::FillTimeSources(SetupSources& sources) const {
  sources.chkTimePnl = CheckValue(chkTimePnl);
  sources.chkTimeSignal = CheckValue(chkTimeSignal);
  sources.txtTimeSignalWav = txtTimeSignalWav->text().toStdString();
}

// The time signal sounds whether or not the panel is shown.
void frmSetup::chkTimePnl_Click() { fraTimeMode->setEnabled(chkTimePnl->isChecked()); }

void frmSetup::optTimeMode_Click(int index) { PendingTimeMode = static_cast<std::int16_t>(index); }

void frmSetup::chkTimeSignal_Click() {
  const bool on = chkTimeSignal->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{txtTimeSignalWav, cmdTimeSignalWavRef, cmdTimeSignalWavTest})
    control->setEnabled(on);
}

void frmSetup::cmdTimeSignalWavRef_Click() { BrowseForSoundFile(this, txtTimeSignalWav); }

void frmSetup::cmdTimeSignalWavTest_Click() {
  platform::PlaySound(txtTimeSignalWav->text().toStdString(), platform::SND_ASYNC);
}

}  // namespace vesk
