// The alarm on the real bar offscreen: the toggle and its pictures, the
// timer states, the ringing through tmrAlarm, and the alarm time dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "bar/alarm/frm_alarm.h"
#include "platform/controls/command3d.h"
#include "platform/controls/up_down.h"
#include "tests/gui/observed_bar.h"

namespace {

using namespace vesk;

// Drives the alarm by hand: the tests call tmrAlarm_Timer() themselves and move the clock now_
// with it, so that no test waits for real seconds. The clock starts two seconds before 07:30, the
// alarm time that the ringing test sets.
class AlarmTest : public ObservedBarTest {
 protected:
  void SetUp() override {
    // The clock is set before the base SetUp, which starts the bar, so that the bar runs at this
    // time from its first moment.
    now_ = {.year = 2024, .month = 6, .day = 3, .weekday = 1, .hour = 7, .minute = 29, .second = 58};
    ObservedBarTest::SetUp();
  }

  QImage Toggle() const { return bar_->alarm().cm3Alarm[1]->picture().toImage(); }
  // A stopped QTimer still reports its last interval, so a stopped timer is given as 0. That keeps
  // three states apart: 0 stopped, 1000 ticking, 60000 waiting to switch off.
  int AlarmInterval() const { return bar_->alarm().tmrAlarm.isActive() ? bar_->alarm().tmrAlarm.interval() : 0; }
  // One tick of tmrAlarm at the clock's time, then a second later.
  void Tick() {
    // The timer runs before the clock moves, so the first Tick() sees 07:29:58 and the third
    // 07:30:00. Seconds carry into minutes but minutes not into hours, so a test must not tick
    // past minute 59.
    bar_->alarm().tmrAlarm_Timer();
    if (++now_.second == 60) {
      now_.second = 0;
      ++now_.minute;
    }
  }
};

TEST_F(AlarmTest, TheToggleSwitchesTheTimerAndThePicture) {
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[0].toImage());
  EXPECT_EQ(bar_->alarm().AlarmTime, "00:00");
  bar_->alarm().cm3Alarm[1]->click();
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 1);
  EXPECT_EQ(AlarmInterval(), 1000);
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[1].toImage());

  bar_->alarm().cm3Alarm[1]->click();
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 0);
  EXPECT_EQ(AlarmInterval(), 60000);  // switch-off pending
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[0].toImage());
  // Calling the handler stands for the minute running out; with the alarm off, that tick stops the
  // timer.
  bar_->alarm().tmrAlarm_Timer();
  EXPECT_EQ(AlarmInterval(), 0);

  // A blank time is refused and changes nothing.
  bar_->alarm().AlarmTime = "   ";
  // The click comes while the alarm is off and the timer stopped, so the checks below show that
  // the refusal leaves both as they were.
  bar_->alarm().cm3Alarm[1]->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], QString::fromUtf8("ｱﾗｰﾑ時刻が設定されていません。"));
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 0);
  EXPECT_EQ(AlarmInterval(), 0);
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[0].toImage());
}

TEST_F(AlarmTest, TheAlarmRingsAtItsMinuteWithThePanelHidden) {
  bar_->alarm().AlarmTime = "07:30";
  testsupport::ChangeSettings(bar_->settings(), [](SettingsRecord& settings) {
    settings.Alarm.Mode = 0;
    settings.Alarm.AlarmWavFileName = "/sounds/ALARM.WAV";
    settings.Alarm.Visible = 0;
  });
  bar_->PanelArrange();
  // click() works on a hidden button as long as it is enabled, so the toggle can be used with the
  // panel away.
  bar_->alarm().cm3Alarm[1]->click();
  for (int i = 0; i < 10; ++i) Tick();  // 07:29:58 .. 07:30:07
  // Eight of the ten ticks fall within 07:30, yet the sound is recorded once: it starts with the
  // ringing and not again at each of these ticks.
  EXPECT_EQ(sounds_, (std::vector<std::string>{"/sounds/ALARM.WAV"}));
  EXPECT_EQ(bar_->alarm().AlarmEngine.AlarmRinging, 1);

  // Off during ringing: no tick for a minute; on again 10 s later goes on.
  bar_->alarm().cm3Alarm[1]->click();
  // The count is read after switching off and must go on from there; a restart of the ringing
  // would make the last check fail.
  const std::int16_t count = bar_->alarm().AlarmEngine.AlarmRingCount;
  bar_->alarm().cm3Alarm[1]->click();
  EXPECT_EQ(AlarmInterval(), 1000);
  Tick();
  EXPECT_EQ(bar_->alarm().AlarmEngine.AlarmRingCount, count + 1);
}

TEST_F(AlarmTest, StartUpRunsTheTimerWhenTheAlarmWasOn) {
  // The bar from SetUp goes before the state is saved, so that the state is read by a fresh start.
  bar_.reset();
  ASSERT_EQ(SaveResumeState(testsupport::OpenTree(), {.X = 0, .Y = 0, .AlarmEnabled = 1, .AlarmTime = "07:30"}),
            vesk::registry::kSuccess);
  StartBar();
  EXPECT_EQ(bar_->alarm().AlarmTime, "07:30");
  EXPECT_EQ(AlarmInterval(), 1000);
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[1].toImage());
}

// Runs `act` on the alarm dialog once it is up, then lets it close.
void WithAlarmDialog(frmVesk& bar, const std::function<void(frmAlarm&)>& act) {
  // The click below does not return while the modal dialog is open, so `act` has to run from a
  // timer inside the dialog's own event loop. `acted` is set before the call because the timer may
  // fire again while `act` handles events.
  bool acted = false;
  QTimer watcher;
  watcher.setInterval(10);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<frmAlarm*>(QApplication::activeModalWidget());
    if (!dialog || acted) return;
    acted = true;
    act(*dialog);
    // A dialog left open by `act` would keep the click from ever returning.
    if (dialog->isVisible()) dialog->reject();
  });
  watcher.start();
  bar.alarm().cm3Alarm[0]->click();
  EXPECT_TRUE(acted) << "the dialog did not open";
}

TEST_F(AlarmTest, TheDialogShowsClampsStepsAndStoresTheTime) {
  bar_->alarm().AlarmTime = "07:05";
  WithAlarmDialog(*bar_, [](frmAlarm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ｱﾗｰﾑ設定"));
    EXPECT_EQ(dialog.txtAlarm[0]->text(), "07");
    EXPECT_EQ(dialog.txtAlarm[1]->text(), "05");

    QLineEdit* hour = dialog.txtAlarm[0];
    QLineEdit* minute = dialog.txtAlarm[1];
    hour->clear();
    // With the letter dropped the keys make 24, which is cut to the highest hour, 23.
    QTest::keyClicks(hour, "2x4");  // the letter is not taken
    EXPECT_EQ(hour->text(), "23");
    minute->clear();
    QTest::keyClicks(minute, "60");
    EXPECT_EQ(minute->text(), "59");
    minute->clear();
    QTest::keyClicks(minute, "59");
    EXPECT_EQ(minute->text(), "59");

    // The arrows wrap round at both ends: 23 goes up to 00 and 00 down to 23, and the minutes do
    // the same between 59 and 00.
    dialog.updAlarm[0]->upButton()->click();
    EXPECT_EQ(hour->text(), "00");
    dialog.updAlarm[0]->downButton()->click();
    EXPECT_EQ(hour->text(), "23");
    dialog.updAlarm[1]->upButton()->click();
    EXPECT_EQ(minute->text(), "00");
    dialog.updAlarm[1]->downButton()->click();
    EXPECT_EQ(minute->text(), "59");

    // Stored times have two digits in each part: a lone 7 becomes 07 and an empty minute box
    // counts as 00, without a message.
    hour->setText("7");
    minute->clear();
    dialog.cmdOk->click();
  });
  EXPECT_EQ(bar_->alarm().AlarmTime, "07:00");
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 1);  // OK switches the alarm on
  EXPECT_EQ(AlarmInterval(), 1000);
  EXPECT_EQ(Toggle(), bar_->alarm().imgAlarm[1].toImage());

  // OK with the alarm already on leaves it on; Cancel stores nothing.
  WithAlarmDialog(*bar_, [](frmAlarm& dialog) {
    // The minute box is left alone, so the stored 00 comes back in 08:00.
    dialog.txtAlarm[0]->setText("08");
    dialog.cmdOk->click();
  });
  EXPECT_EQ(bar_->alarm().AlarmTime, "08:00");
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 1);
  WithAlarmDialog(*bar_, [](frmAlarm& dialog) {
    dialog.txtAlarm[0]->setText("09");
    dialog.cmdCancel->click();
  });
  EXPECT_EQ(bar_->alarm().AlarmTime, "08:00");
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
