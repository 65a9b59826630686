/*
 * Runs the alarm page: it lays out the controls, carries the settings into them and back into the
 * savers' input, and plays a test of the chosen sound. PendingAlarmMode is the mode that both save
 * and the test read; load sets it, and so does a click on an option. In repeating mode the test
 * runs on tmrTest, and AlarmTestRunning tells the one test button whether to start or stop. load
 * calls the click handlers itself, because setting a button from code emits no clicked signal.
 */
#include "bar/setup/tab_alarm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <functional>
#include <initializer_list>
#include <utility>

#include "bar/setup/panel_tab_rules.h"
#include "bar/setup/sound_file_box.h"
#include "bar/setup/tab_controls.h"
#include "platform/controls/up_down.h"
#include "platform/sound/sound.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// Calls back after each key released in a widget, once the key has done
// its work there.
class KeyReleaseWatch : public QObject {
 public:
  // The watched widget is also the parent, so the watch is deleted with it and needs no owner of
  // its own.
  KeyReleaseWatch(QWidget* widget, std::function<void()> released)
      : QObject(widget), released_(std::move(released)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // A line edit changes its text on the key press, so at the release the callback reads the new
    // text.
    if (event->type() == QEvent::KeyRelease) released_();
    // False passes the event on; true would keep it from the widget.
    return false;
  }

 private:
  std::function<void()> released_;
};

// Reads the box at the moment of the call, so the test plays a path that has not been saved yet.
void PlayAlarmTestSound(const QLineEdit* box) {
  // Silence, not the desktop's alert, for a file that cannot be played.
  sound::PlaySound(box->text().toStdString(), sound::SND_ASYNC | sound::SND_NODEFAULT);
}

}  // namespace

AlarmTab::AlarmTab() : SetupTab(QCoreApplication::translate("AlarmTab", "ｱﾗｰﾑ")) {}

void AlarmTab::makeControls() {
  chkAlarmPnl = MakeCheckBox(this, QCoreApplication::translate("AlarmTab", "ｱﾗｰﾑﾊﾟﾈﾙを表示する"), TabRect(240, 480, 2415, 375));
  connect(chkAlarmPnl, &QCheckBox::clicked, this, &AlarmTab::chkAlarmPnl_Click);

  fraAlarmMode = MakeFrame(this, QCoreApplication::translate("AlarmTab", "鳴らし方"), TabRect(240, 960, 6015, 1335));
  // Positions inside the frame count from the frame's own corner, so they use TwipsToPixelRect;
  // TabRect is for controls that lie directly on the page.
  optAlarmMode[0] = MakeOption(fraAlarmMode, QCoreApplication::translate("AlarmTab", "一度だけ鳴らす"), TwipsToPixelRect(240, 360, 1935, 255));
  optAlarmMode[1] = MakeOption(fraAlarmMode, QCoreApplication::translate("AlarmTab", "連続して鳴らす"), TwipsToPixelRect(240, 720, 1935, 255));
  // The ids are the array indexes, so idClicked hands optAlarmMode_Click the mode itself: 0 for
  // once, 1 for repeating.
  grpAlarmMode = MakeOptionGroup(this, optAlarmMode);
  connect(grpAlarmMode, &QButtonGroup::idClicked, this, &AlarmTab::optAlarmMode_Click);

  lblAlarmInterval[0] = MakeLabel(fraAlarmMode, QCoreApplication::translate("AlarmTab", "間隔(&I)："), TwipsToPixelRect(2160, 720, 855, 255));
  txtAlarmInterval = MakeTextBox(fraAlarmMode, TwipsToPixelRect(2880, 600, 615, 375));
  // The label's mnemonic, Alt+I, moves the focus to the box.
  lblAlarmInterval[0]->setBuddy(txtAlarmInterval);
  // Digits only, typed or pasted; backspace and delete still edit.
  txtAlarmInterval->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtAlarmInterval));
  new KeyReleaseWatch(txtAlarmInterval, [this] { txtAlarmInterval_KeyUp(); });
  // A paste with the mouse releases no key.
  connect(txtAlarmInterval, &QLineEdit::textEdited, this, &AlarmTab::txtAlarmInterval_KeyUp);
  updAlarmInterval = new controls::UpDown(fraAlarmMode);
  updAlarmInterval->setGeometry(TwipsToPixelRect(3480, 600, 240, 375));
  connect(updAlarmInterval, &controls::UpDown::UpClick, this, &AlarmTab::updAlarmInterval_UpClick);
  connect(updAlarmInterval, &controls::UpDown::DownClick, this, &AlarmTab::updAlarmInterval_DownClick);
  lblAlarmInterval[1] = MakeLabel(fraAlarmMode, QCoreApplication::translate("AlarmTab", "秒(1～60)"), TwipsToPixelRect(3840, 840, 975, 255));
  // As the tab is laid out, ringing once: the interval means nothing then.
  optAlarmMode[0]->setChecked(true);
  // setChecked emits no idClicked, so the box and its arrows are greyed here to match the option.
  txtAlarmInterval->setEnabled(false);
  updAlarmInterval->setEnabled(false);

  lblAlarmWav = MakeLabel(this, QCoreApplication::translate("AlarmTab", "WAVﾌｧｲﾙ名："), TabRect(240, 2640, 1215, 255));
  txtAlarmWav = MakeTextBox(this, TabRect(1440, 2520, 3015, 375));
  cmdAlarmWavRef = MakeButton(this, QCoreApplication::translate("AlarmTab", "参照(&F)"), TabRect(4560, 2520, 1335, 375));
  cmdAlarmWavTest = MakeButton(this, QCoreApplication::translate("AlarmTab", "ﾃｽﾄ(&T)"), TabRect(4560, 3000, 1335, 375));
  connect(cmdAlarmWavRef, &QPushButton::clicked, this, &AlarmTab::cmdAlarmWavRef_Click);
  connect(cmdAlarmWavTest, &QPushButton::clicked, this, &AlarmTab::cmdAlarmWavTest_Click);

  connect(&tmrTest, &QTimer::timeout, this, &AlarmTab::tmrTest_Timer);
}

void AlarmTab::dialogFinished() { tmrTest.stop(); }

void AlarmTab::load(const SettingsRecord& record) {
  const auto& alarm = record.Alarm;
  SetCheckValue(chkAlarmPnl, alarm.Visible);
  chkAlarmPnl_Click();
  // Kept even when it is neither 0 nor 1: no option is selected for such a mode, and save writes
  // it back unchanged until an option is clicked.
  PendingAlarmMode = alarm.Mode;
  if (alarm.Mode == 0 || alarm.Mode == 1) {
    SelectOption(grpAlarmMode, alarm.Mode);
    optAlarmMode_Click(alarm.Mode);
  }
  // setText emits no textEdited, so the stored interval is shown without passing through
  // CappedInterval.
  txtAlarmInterval->setText(QString::number(alarm.Interval));
  txtAlarmWav->setText(QString::fromStdString(alarm.AlarmWavFileName));
  AlarmTestRunning = 0;
  cmdAlarmWavTest->setText(QCoreApplication::translate("AlarmTab", "ﾃｽﾄ(&T)"));
}

void AlarmTab::save(SettingsInput& input) const {
  input.Alarm.Visible = CheckValue(chkAlarmPnl);
  input.Alarm.Mode = PendingAlarmMode;
  // Handed over as text; showSaved later reads the same field to show what became of it.
  input.Alarm.Interval = txtAlarmInterval->text().toStdString();
  input.Alarm.AlarmWavFileName = txtAlarmWav->text().toStdString();
}

void AlarmTab::showSaved(const SettingsInput& input) {
  // The field can hold more than one type; without a string in it there is nothing to show.
  const auto* stored = std::get_if<std::string>(&input.Alarm.Interval);
  if (!stored) return;
  const QString shown = QString::fromStdString(*stored);
  // Written only when different, since setText would move the cursor and drop the undo history.
  if (txtAlarmInterval->text() != shown) txtAlarmInterval->setText(shown);
}

void AlarmTab::chkAlarmPnl_Click() {
  const bool shown = chkAlarmPnl->isChecked();
  // Disabling the frame greys the controls inside it as well. Enabling it again leaves the
  // interval box and arrows greyed if optAlarmMode_Click had disabled them.
  for (QWidget* control : std::initializer_list<QWidget*>{fraAlarmMode, txtAlarmWav, cmdAlarmWavRef, cmdAlarmWavTest})
    control->setEnabled(shown);
  // Its button greyed, a running test could not be stopped any more.
  if (!shown && AlarmTestRunning == 1) StopAlarmTest();
}

void AlarmTab::optAlarmMode_Click(int index) {
  // Takes effect at once for the next test and the next save.
  PendingAlarmMode = static_cast<std::int16_t>(index);
  txtAlarmInterval->setEnabled(index != 0);
  updAlarmInterval->setEnabled(index != 0);
}

void AlarmTab::txtAlarmInterval_KeyUp() {
  // An empty result means the text can stay, so the cursor is not disturbed while typing. The
  // setText here emits no textEdited and so does not call this handler again.
  if (auto capped = CappedInterval(txtAlarmInterval->text().toStdString()))
    txtAlarmInterval->setText(QString::fromStdString(*capped));
}

void AlarmTab::updAlarmInterval_UpClick() {
  // True asks for the step up, false below for the step down; an empty result leaves the box
  // alone.
  if (auto after = IntervalAfterArrow(txtAlarmInterval->text().toStdString(), true))
    txtAlarmInterval->setText(QString::fromStdString(*after));
}

void AlarmTab::updAlarmInterval_DownClick() {
  if (auto after = IntervalAfterArrow(txtAlarmInterval->text().toStdString(), false))
    txtAlarmInterval->setText(QString::fromStdString(*after));
}

void AlarmTab::cmdAlarmWavRef_Click() { BrowseForSoundFile(window(), txtAlarmWav); }

void AlarmTab::cmdAlarmWavTest_Click() {
  // "ﾃｽﾄ中止(&T)" stops the test even when the mode was switched meanwhile.
  if (AlarmTestRunning == 1) {
    StopAlarmTest();
    return;
  }
  PlayAlarmTestSound(txtAlarmWav);
  // Mode 0 is done after the one sound: no timer starts and the button keeps its caption.
  if (PendingAlarmMode == 0) return;
  // The first sound has just been started, so the timer's first one follows a full interval later.
  // The interval is read only here; editing the box does not change a running test.
  tmrTest.start(AlarmTestRepeatMs(txtAlarmInterval->text().toStdString()));
  AlarmTestRunning = 1;
  cmdAlarmWavTest->setText(QCoreApplication::translate("AlarmTab", "ﾃｽﾄ中止(&T)"));
}

// Puts timer, flag and caption back together, so that the next press of the button starts a new
// test.
void AlarmTab::StopAlarmTest() {
  tmrTest.stop();
  AlarmTestRunning = 0;
  cmdAlarmWavTest->setText(QCoreApplication::translate("AlarmTab", "ﾃｽﾄ(&T)"));
  sound::PlaySound("", sound::SND_ASYNC);
}

// The path is read again at each tick, so a file chosen during the test is heard from the next
// tick on.
void AlarmTab::tmrTest_Timer() { PlayAlarmTestSound(txtAlarmWav); }

}  // namespace vesk
