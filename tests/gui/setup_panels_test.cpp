// The settings dialog's panel and sound tabs on real widgets: the option
// groups, stored values the controls refuse, the threshold arrows, the
// interval box, the enabling rules, the sound choosers and the sound tests.
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "platform/sound/sound.h"
#include "tests/gui/file_chooser.h"
#include "tests/gui/setup_fixture.h"

namespace {

using namespace setuptest;
using testsupport::AcceptFile;
using testsupport::WithModal;

// Drives the dialog's panel and sound tabs with simulated clicks, keys and pastes, then compares
// control states, stored values and the requests made to the sound layer. A test that needs
// particular settings stores them first, starts a bar that reads them and opens the dialog on that
// bar; the others open it on the defaults. Changes stay in the controls until the update button
// saves them. SetupPanelsTest collects sound requests in a list, and AlarmSoundTest builds on it
// with a dialog that is ready to ring repeatedly.
const QString kTest = QString::fromUtf8("ﾃｽﾄ(&T)");
// The alarm's test button shows this while a repeating test runs, and goes back to kTest when the
// test stops.
const QString kStopTest = QString::fromUtf8("ﾃｽﾄ中止(&T)");

// Equality compares both members, so a request for the right file with the wrong flags still fails
// a test.
struct Played {
  std::string file;
  unsigned flags;
  bool operator==(const Played&) const = default;
};

// GoogleTest prints a Played through this operator when an expectation fails. It has to stay in
// the namespace of Played to be found.
std::ostream& operator<<(std::ostream& out, const Played& played) {
  return out << '"' << played.file << "\" flags " << played.flags;
}

class SetupPanelsTest : public SetupTest {
 protected:
  std::vector<Played> played_;  // every request to the sound layer

  // The handler is set after the base has been set up, so played_ starts with the first request
  // made from then on.
  void SetUp() override {
    SetupTest::SetUp();
    // The lambda holds this, so it must not outlive the fixture; TearDown takes it out again.
    vesk::sound::SetSoundHandler([this](const std::string& file, unsigned flags) {
      played_.push_back({file, flags});
      return true;
    });
  }
  void TearDown() override {
    // The handler goes before the base is torn down, so requests made during that teardown no
    // longer reach played_.
    vesk::sound::SetSoundHandler(nullptr);
    SetupTest::TearDown();
  }
};

// Keeps the order of the arguments, so a caption's position in the result is the index of its
// option in the call.
QStringList Captions(std::initializer_list<QRadioButton*> options) {
  QStringList captions;
  for (const QRadioButton* option : options) captions << option->text();
  return captions;
}

// The index of an option is the value it stores.
TEST_F(SetupPanelsTest, OptionsStandForTheirStoredValues) {
  auto d = Open();
  const auto u = [](const char* text) { return QString::fromUtf8(text); };
  EXPECT_EQ(Captions({d->tabResource->optResourceMode[0], d->tabResource->optResourceMode[1]}),
            (QStringList{u("ｼｽﾃﾑﾘｿｰｽを表示する"), u("GDI/USERﾘｿｰｽを表示する")}));
  EXPECT_EQ(Captions({d->tabMemory->optMemoryType[0], d->tabMemory->optMemoryType[1], d->tabMemory->optMemoryType[2]}),
            (QStringList{u("物理ﾒﾓﾘ"), u("ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ"), u("物理ﾒﾓﾘ/ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ")}));
  EXPECT_EQ(Captions({d->tabMemory->optMemoryMode[0], d->tabMemory->optMemoryMode[1]}), (QStringList{u("バイト数で表示する"), u("%で表示する")}));
  EXPECT_EQ(Captions({d->tabDate->optDateMode[0], d->tabDate->optDateMode[1]}),
            (QStringList{u("曜日を英語で表示する"), u("曜日を日本語で表示する")}));
  EXPECT_EQ(Captions({d->tabTime->optTimeMode[0], d->tabTime->optTimeMode[1]}), (QStringList{u("12時間表示"), u("24時間表示")}));
  EXPECT_EQ(Captions({d->tabAlarm->optAlarmMode[0], d->tabAlarm->optAlarmMode[1]}), (QStringList{u("一度だけ鳴らす"), u("連続して鳴らす")}));
}

TEST_F(SetupPanelsTest, AStoredModeNoOptionStandsForIsKeptUntilAnOptionIsClicked) {
  // Resource has options 0 and 1 and Memory's type has 0 to 2, so 5 and 7 match none of them; 2 is
  // neither ticked nor unticked.
  StoreNumber("Resource", "Mode", 5);
  StoreNumber("Memory", "Type", 7);
  StoreNumber("Memory", "Visible", 2);
  StartBar();
  auto dialog = Open();
  EXPECT_TRUE(dialog->tabResource->optResourceMode[0]->isChecked());
  // The first option looks selected, but the tab remembers the stored 5 apart from the buttons and
  // saves that number until an option is clicked.
  EXPECT_EQ(dialog->tabResource->PendingResourceMode, 5);
  EXPECT_TRUE(dialog->tabMemory->optMemoryType[0]->isChecked());
  // A refused check box keeps what it was made with, and what it greys follows it.
  EXPECT_FALSE(dialog->tabMemory->chkMemoryPnl->isChecked());
  EXPECT_FALSE(dialog->tabMemory->fraMemoryMode->isEnabled());
  dialog->cmdRenewal->click();
  EXPECT_EQ(StoredNumber("Resource", "Mode"), 5);
  // The memory type has no such memory: the update writes the index of the selected option, so 7
  // becomes 0.
  EXPECT_EQ(StoredNumber("Memory", "Type"), 0);

  // The mode options lie in a frame that is greyed until the panel's box is ticked.
  Click(dialog->tabResource->chkResourcePnl);
  // This click changes no button's state, so a tab that listened only for state changes would keep
  // the 5. The click itself has to set the pending mode to 0.
  Click(dialog->tabResource->optResourceMode[0]);  // already selected, but clicked
  dialog->cmdRenewal->click();
  EXPECT_EQ(StoredNumber("Resource", "Mode"), 0);
  EXPECT_EQ(bar_->settings().record().Resource.Mode, 0);
}

TEST_F(SetupPanelsTest, TheThresholdArrowsKeepRedBelowYellowAndGreenFollowsYellow) {
  {
  auto dialog = Open();
  // Box 0 is the yellow threshold, box 1 repeats it for green, and box 2 is red. Arrow pair 0
  // moves yellow and pair 1 moves red.
  auto& boxes = dialog->tabResource->txtResourceColor;
  const auto shown = [&] { return boxes[0]->text() + " " + boxes[1]->text() + " " + boxes[2]->text(); };
  EXPECT_EQ(shown(), "40 40 20");  // the defaults 40 and 20
  for (QLineEdit* box : boxes) EXPECT_TRUE(box->isReadOnly());
  Click(dialog->tabResource->chkResourcePnl);
  // Nineteen steps take red from 20 to 39, the highest value still below yellow's 40.
  for (int i = 0; i < 19; ++i) ClickArrow(dialog->tabResource->updResourceColor[1], true);
  EXPECT_EQ(shown(), "40 40 39");

  // With 40 and 39, one step of yellow down or of red up would make the two equal, so both are
  // refused.
  ClickArrow(dialog->tabResource->updResourceColor[0], false);
  ClickArrow(dialog->tabResource->updResourceColor[1], true);
  EXPECT_EQ(shown(), "40 40 39");  // neither moves
  // Red has to give way first: once it is at 38, yellow can go down to 39, and green's copy moves
  // with it.
  ClickArrow(dialog->tabResource->updResourceColor[1], false);
  EXPECT_EQ(shown(), "40 40 38");
  ClickArrow(dialog->tabResource->updResourceColor[0], false);
  EXPECT_EQ(shown(), "39 39 38");
  }  // the dialog goes with its bar

  // These are the outer limits, 99 for yellow and 1 for red, so an arrow pressed outward must
  // leave each where it is.
  StoreNumber("Resource", "ResourceYellow", 99);
  StoreNumber("Resource", "ResourceRed", 1);
  StartBar();
  auto edges = Open();
  // The first dialog was never saved, so the panel is still off here and this click ticks it.
  Click(edges->tabResource->chkResourcePnl);
  ClickArrow(edges->tabResource->updResourceColor[0], true);
  ClickArrow(edges->tabResource->updResourceColor[1], false);
  EXPECT_EQ(edges->tabResource->txtResourceColor[1]->text() + " " + edges->tabResource->txtResourceColor[2]->text(), "99 1");
}

TEST_F(SetupPanelsTest, TheIntervalBoxTakesDigitsUpTo60) {
  auto dialog = Open();
  QLineEdit* box = dialog->tabAlarm->txtAlarmInterval;
  Click(dialog->tabAlarm->chkAlarmPnl);
  ASSERT_TRUE(box->isEnabled());  // ringing repeatedly by default
  // TypeKeys replaces what the box held. The letter is refused, which leaves the 7.
  TypeKeys(box, "7a");
  EXPECT_EQ(box->text(), "7");
  // keyClicks appends to the 7, giving 75, which is cut to 60.
  QTest::keyClicks(box, "5");
  EXPECT_EQ(box->text(), "60");  // 75 once the key is released
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "6");
  QApplication::clipboard()->setText("x9");
  // A paste with a character other than a digit is refused as a whole; the 9 is not picked out of
  // it.
  box->paste();
  EXPECT_EQ(box->text(), "6");
  // The limit has to work on a changed text too, not just on a released key: 999 replaces the
  // selection and becomes 60.
  QApplication::clipboard()->setText("999");
  box->selectAll();
  box->paste();  // as the context menu pastes, without a key
  EXPECT_EQ(box->text(), "60");

  ClickArrow(dialog->tabAlarm->updAlarmInterval, true);
  EXPECT_EQ(box->text(), "60");
  ClickArrow(dialog->tabAlarm->updAlarmInterval, false);
  EXPECT_EQ(box->text(), "59");
  TypeKeys(box, "1");
  // The arrow's lower limit is 1, though the box itself accepts a typed 0.
  ClickArrow(dialog->tabAlarm->updAlarmInterval, false);
  EXPECT_EQ(box->text(), "1");
  // The arrows count from the text typed into the box, so 1 becomes 2.
  ClickArrow(dialog->tabAlarm->updAlarmInterval, true);
  EXPECT_EQ(box->text(), "2");

  // Emptied or 0, the interval is stored as 1, and the box shows it.
  for (const char* typed : {"", "0"}) {
    TypeKeys(box, typed);
    // Neither text is corrected while it is being typed; the correction comes with the update.
    EXPECT_EQ(box->text(), typed);
    dialog->cmdRenewal->click();
    EXPECT_EQ(StoredNumber("Alarm", "Interval"), 1) << '"' << typed << '"';
    EXPECT_EQ(box->text(), "1") << '"' << typed << '"';
  }
}

TEST_F(SetupPanelsTest, EachCheckBoxGreysWhatGoesWithIt) {
  // The alarm panel is off by default. Stored as visible, it loads ticked, and its rule ends
  // ticked as well.
  StoreNumber("Alarm", "Visible", 1);
  StartBar();
  auto d = Open();
  // The controls in `follows` are enabled exactly while the box is ticked. Those in `staysEnabled`
  // must not react to it, which catches a box that greys too much.
  struct Rule {
    QCheckBox* box;
    std::vector<QWidget*> follows;
    std::vector<QWidget*> staysEnabled;
  };
  const Rule rules[] = {
      {d->tabResource->chkResourcePnl, {d->tabResource->fraResourceColor, d->tabResource->fraResourceMode}, {}},
      {d->tabMemory->chkMemoryPnl, {d->tabMemory->fraMemoryMode}, {d->tabMemory->fraMemoryType}},
      {d->tabDate->chkDatePnl, {d->tabDate->fraDateMode}, {}},
      {d->tabTime->chkTimePnl, {d->tabTime->fraTimeMode}, {d->tabTime->fraTimeSignal}},
      {d->tabTime->chkTimeSignal, {d->tabTime->txtTimeSignalWav, d->tabTime->cmdTimeSignalWavRef, d->tabTime->cmdTimeSignalWavTest}, {d->tabTime->fraTimeMode}},
      {d->tabAlarm->chkAlarmPnl, {d->tabAlarm->fraAlarmMode, d->tabAlarm->txtAlarmWav, d->tabAlarm->cmdAlarmWavRef, d->tabAlarm->cmdAlarmWavTest}, {d->tabAlarm->lblAlarmWav}},
  };
  for (const Rule& rule : rules) {
    // As loaded, then unticked or ticked by a click, and back.
    for (int clicks = 0; clicks < 3; ++clicks) {
      // Two clicks bring the box back to its loaded state, so each rule starts from the state the
      // dialog was opened in.
      if (clicks > 0) Click(rule.box);
      for (QWidget* control : rule.follows)
        EXPECT_EQ(control->isEnabled(), rule.box->isChecked()) << rule.box->text().toStdString() << ", " << clicks;
      for (QWidget* control : rule.staysEnabled)
        EXPECT_TRUE(control->isEnabled()) << rule.box->text().toStdString() << ", " << clicks;
    }
  }

  // Option 0 rings once and needs no interval, so the box and its arrows are greyed until option 1
  // is chosen.
  Click(d->tabAlarm->optAlarmMode[0]);
  EXPECT_FALSE(d->tabAlarm->txtAlarmInterval->isEnabled());
  EXPECT_FALSE(d->tabAlarm->updAlarmInterval->isEnabled());
  Click(d->tabAlarm->optAlarmMode[1]);
  EXPECT_TRUE(d->tabAlarm->txtAlarmInterval->isEnabled());
  EXPECT_TRUE(d->tabAlarm->updAlarmInterval->isEnabled());
}

class AlarmSoundTest : public SetupPanelsTest {
 protected:
  // Belongs to the fixture rather than to a test, so TearDown can destroy it while the bar is
  // still there.
  std::unique_ptr<frmSetup> dialog_;
  // The file need not exist, since the handler only records its name.
  const Played sound_{"/snd/alarm.wav", vesk::sound::SND_ASYNC | vesk::sound::SND_NODEFAULT};
  // A request with an empty file name is how the tab stops the sound.
  const Played stop_{"", vesk::sound::SND_ASYNC};

  // The values must be stored before StartBar, because the bar reads them as it starts. No alarm
  // mode is stored, so the dialog opens on the default, ringing repeatedly.
  void SetUp() override {
    SetupPanelsTest::SetUp();
    StoreNumber("Alarm", "Visible", 1);
    StoreText("Alarm", "AlarmWavFileName", sound_.file);
    StoreNumber("Alarm", "Interval", 3);
    StartBar();
    dialog_ = Open();
  }
  void TearDown() override {
    // The dialog goes first, before the base teardown removes the handler and the bar.
    dialog_.reset();
    SetupPanelsTest::TearDown();
  }
  // The same button starts and stops the test; which of the two happens depends on whether a test
  // is running.
  void ClickTest() { QTest::mouseClick(dialog_->tabAlarm->cmdAlarmWavTest, Qt::LeftButton); }
  bool Repeating() const { return dialog_->tabAlarm->tmrTest.isActive(); }
};

TEST_F(AlarmSoundTest, RingingRepeatedlyTheTestPlaysEveryIntervalUntilStopped) {
  ASSERT_TRUE(dialog_->tabAlarm->optAlarmMode[1]->isChecked());
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kTest);
  ClickTest();
  // The first play comes with the click itself and does not wait for the timer.
  EXPECT_EQ(played_, std::vector<Played>{sound_});
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kStopTest);
  EXPECT_EQ(dialog_->tabAlarm->AlarmTestRunning, 1);
  EXPECT_TRUE(Repeating());
  // The stored interval of 3 seconds, in milliseconds.
  EXPECT_EQ(dialog_->tabAlarm->tmrTest.interval(), 3000);
  // Calling the timer's handler directly stands for one elapsed interval and saves a wait of three
  // seconds.
  dialog_->tabAlarm->tmrTest_Timer();
  EXPECT_EQ(played_, (std::vector<Played>{sound_, sound_}));

  // The second click adds one stop request and no further play.
  ClickTest();
  EXPECT_EQ(played_, (std::vector<Played>{sound_, sound_, stop_}));
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kTest);
  EXPECT_EQ(dialog_->tabAlarm->AlarmTestRunning, 0);
  EXPECT_FALSE(Repeating());
  EXPECT_FALSE(StoredNumber("Alarm", "Mode"));  // the test stores nothing
}

TEST_F(AlarmSoundTest, RingingOnceEveryClickPlaysOnce) {
  // In this mode a click starts no timer, so the second click plays again instead of stopping
  // anything.
  Click(dialog_->tabAlarm->optAlarmMode[0]);
  ClickTest();
  ClickTest();
  EXPECT_EQ(played_, (std::vector<Played>{sound_, sound_}));
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kTest);
  EXPECT_FALSE(Repeating());
}

TEST_F(AlarmSoundTest, WithoutAnIntervalTheTestRepeatsEverySecond) {
  // Without the fallback, an interval of 0 would make the timer fire on each pass of the event
  // loop.
  for (const char* typed : {"", "0"}) {
    TypeKeys(dialog_->tabAlarm->txtAlarmInterval, typed);
    ClickTest();
    EXPECT_EQ(dialog_->tabAlarm->tmrTest.interval(), 1000) << '"' << typed << '"';
    // Ends the running test, so that the next round starts one instead of stopping one.
    ClickTest();
  }
}

// The repeating test always ends with its button or with the dialog.
TEST_F(AlarmSoundTest, TheRunningTestStopsWhateverChangedMeanwhile) {
  ClickTest();
  // The running test decides what the next click does, not the option now selected: the click
  // stops the sound instead of playing it once.
  Click(dialog_->tabAlarm->optAlarmMode[0]);
  ClickTest();
  EXPECT_FALSE(Repeating());
  EXPECT_EQ(played_.back(), stop_);
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kTest);

  Click(dialog_->tabAlarm->optAlarmMode[1]);
  ClickTest();
  // A greyed button could no longer be clicked to stop the test, so unticking the panel has to
  // stop it and reset the caption.
  Click(dialog_->tabAlarm->chkAlarmPnl);  // greys the button
  EXPECT_FALSE(Repeating());
  EXPECT_EQ(played_.back(), stop_);
  EXPECT_EQ(dialog_->tabAlarm->cmdAlarmWavTest->text(), kTest);

  Click(dialog_->tabAlarm->chkAlarmPnl);
  ClickTest();
  // Counted after the test has started, so any request sent by the cancel would show up as a
  // difference.
  const std::size_t plays = played_.size();
  dialog_->cmdCancel->click();
  EXPECT_FALSE(Repeating());
  EXPECT_EQ(played_.size(), plays);  // the sound started plays to its end
}

TEST_F(SetupPanelsTest, TheTimeSignalTestPlaysTheBoxFileOnce) {
  auto dialog = Open();
  Click(dialog->tabTime->chkTimeSignal);
  // The name is only in the box and has not been saved, so the test button must read the box and
  // not the stored setting.
  dialog->tabTime->txtTimeSignalWav->setText(QString::fromUtf8("/snd/時報.wav"));
  QTest::mouseClick(dialog->tabTime->cmdTimeSignalWavTest, Qt::LeftButton);
  // Unlike the alarm's request, this one is made without SND_NODEFAULT.
  EXPECT_EQ(played_, (std::vector<Played>{{"/snd/時報.wav", vesk::sound::SND_ASYNC}}));
  EXPECT_EQ(dialog->tabTime->cmdTimeSignalWavTest->text(), kTest);
  EXPECT_FALSE(dialog->tabAlarm->tmrTest.isActive());
}

// The names the chooser lists once it has read its folder.
QStringList ListedNames(QFileDialog* chooser) {
  // "listView" is the object name that Qt gives the file list inside its own file dialog.
  auto* list = chooser->findChild<QListView*>("listView");
  // An empty result makes the caller's comparison fail rather than crash.
  if (!list) return {};
  // The chooser reads the folder on a thread of its own.
  for (int i = 0; i < 200 && list->model()->rowCount(list->rootIndex()) == 0; ++i) QTest::qWait(20);
  QStringList names;
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
    names << list->model()->index(row, 0, list->rootIndex()).data().toString();
  // The sort is case-sensitive, so "LOUD.WAV" comes before "chime.wav".
  names.sort();
  return names;
}

TEST_F(SetupPanelsTest, TheSoundChooserTakesAWaveFileAndCancelChangesNothing) {
  const std::filesystem::path folder = store_.dir() / "sounds";
  std::filesystem::create_directory(folder);
  // The upper-case extension has to be listed too, and the text file has to be left out.
  for (const char* name : {"chime.wav", "LOUD.WAV", "notes.txt"}) std::ofstream(folder / name) << "x";
  const QString chime = QString::fromStdString((folder / "chime.wav").string());
  auto dialog = Open();
  Click(dialog->tabTime->chkTimeSignal);
  // This file does not exist; its path makes the chooser start in the folder just filled.
  dialog->tabTime->txtTimeSignalWav->setText(QString::fromStdString((folder / "old.wav").string()));

  QStringList listed;
  // The click does not return while the chooser is open, so the second function is what works on
  // the chooser in the meantime.
  WithModal([&] { dialog->tabTime->cmdTimeSignalWavRef->click(); },
            [&](QWidget* modal) {
              auto* chooser = qobject_cast<QFileDialog*>(modal);
              ASSERT_NE(chooser, nullptr);
              EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8("ﾌｧｲﾙを開く"));
              EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
              listed = ListedNames(chooser);
              AcceptFile(*chooser, "chime.wav");
            });
  EXPECT_EQ(listed, (QStringList{"LOUD.WAV", "chime.wav"}));
  EXPECT_EQ(dialog->tabTime->txtTimeSignalWav->text(), chime);

  Click(dialog->tabAlarm->chkAlarmPnl);
  const QString alarm = dialog->tabAlarm->txtAlarmWav->text();
  // Closing the chooser counts as a cancel, so the box must still hold the text read before.
  WithModal([&] { dialog->tabAlarm->cmdAlarmWavRef->click(); }, [](QWidget* modal) { modal->close(); });
  EXPECT_EQ(dialog->tabAlarm->txtAlarmWav->text(), alarm);
}

}  // namespace
