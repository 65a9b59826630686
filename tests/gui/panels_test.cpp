// The main tick on the real bar offscreen: captions from the clock and
// /proc/meminfo, the resource panels with the real probe and their colours,
// the missing probe, the time signal, the stacking flag and the repaints.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "bar/tips/tip_controller.h"
#include "platform/controls/color.h"
#include "platform/controls/panel3d.h"
#include "probe/resource_figures.h"
#include "tests/gui/observed_bar.h"

namespace {

using namespace vesk;

// Weekdays count from 0 for Sunday, so 6 is Saturday here and the 0 set later with 12/28 is a
// Sunday. Hour 0 is the edge of the twelve-hour clock: it has to be shown as 12:05 am, not as
// 0:05.
constexpr vesk::system::LocalTime kSaturdayMorning = {
    .year = 1997, .month = 5, .day = 3, .weekday = 6, .hour = 0, .minute = 5, .second = 12};

// The base class stops tmrMain once the bar is up, so time moves only when a test calls
// tmrMain_Timer(), and what that tick sees is set beforehand through now_ and Change().
class PanelsTest : public ObservedBarTest {
 protected:
  void SetUp() override {
    // Set before the base runs: it installs a clock handler that reads now_ and then starts the
    // bar, so a clock read during the start already gets this time and not a zeroed one.
    now_ = kSaturdayMorning;
    ObservedBarTest::SetUp();
  }

  // Puts both probe libraries into the folder the bar was started on. Call it before the first
  // tick with the resource panel visible, and once per test, since copy_file throws when the
  // target is already there.
  void CopyProbe() {
    for (const char* library : {"libsysmeter16.so", "libsysmeter32.so"})
      std::filesystem::copy_file(std::filesystem::path(VESK_PROGRAM_DIR) / library, store_.dir() / library);
  }
};

// Reads until the stream ends instead of asking for a size, because files under /proc report a
// length of 0. A file that cannot be opened gives an empty string.
std::string ReadAll(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// MemAvailable of /proc/meminfo in KiB, read by the test itself.
long AvailableKiB() {
  std::istringstream lines(ReadAll("/proc/meminfo"));
  std::string key;
  long value = 0;
  while (lines >> key >> value) {
    if (key == "MemAvailable:") return value;
    // Drops the unit after the number. Left in place, "kB" would be taken as the next key, the
    // following read of a number would fail and the loop would end after one line.
    lines.ignore(1000, '\n');
  }
  // No such line was found; -1 cannot be mistaken for a real amount.
  return -1;
}

QString AccessibleName(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST_F(PanelsTest, CaptionsFollowTheClockAndMeminfoInEveryFormat) {
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(bar_->panels().pnlDate->caption(), "5/3 Sat");
  EXPECT_EQ(bar_->panels().pnlTime->caption(), "12:05 am");
  const QString memory = bar_->panels().pnlMemory->caption();
  ASSERT_TRUE(memory.endsWith('M')) << memory.toStdString();
  // The caption is cut to its number by dropping the M. The bar and the test read meminfo at
  // different moments and the caption is a whole number, hence the leeway of 2 MiB.
  EXPECT_NEAR(memory.chopped(1).toLong(), AvailableKiB() / 1024.0, 2);

  Change([&](SettingsRecord& settings) {
    settings.Date.Mode = 1;
    settings.Time.Mode = 1;
    settings.Memory.Mode = 1;
  });
  // An afternoon hour tells the formats apart: this one has to show 13, where a twelve-hour clock
  // would show 1.
  now_.hour = 13;
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(bar_->panels().pnlDate->caption(), QString::fromUtf8("5/3(土)"));
  EXPECT_EQ(bar_->panels().pnlTime->caption(), "13.05");
  const long total = [] {
    std::istringstream lines(ReadAll("/proc/meminfo"));
    std::string key;
    long value = 0;
    lines >> key >> value;  // MemTotal comes first
    return value;
  }();
  EXPECT_TRUE(bar_->panels().pnlMemory->caption().startsWith("M: "));
  // mid(3) skips "M: " and chopped(1) drops the sign behind the number. With 8000000 of 16000000
  // KiB available the expected value is 50, and 48 to 52 would pass.
  EXPECT_NEAR(bar_->panels().pnlMemory->caption().mid(3).chopped(1).toLong(), 100.0 * AvailableKiB() / total, 2);
  // Screen readers read the live values.
  for (vesk::controls::Panel3D* panel : {bar_->panels().pnlMemory, bar_->panels().pnlDate, bar_->panels().pnlTime})
    EXPECT_EQ(AccessibleName(panel), panel->caption());

  // Time mode 2 and memory type 3 leave their captions alone; hidden panels are still written.
  Change([&](SettingsRecord& settings) {
    settings.Time.Mode = 2;
    settings.Memory.Type = 3;
    settings.Date.Visible = 0;
  });
  bar_->PanelArrange();
  // Moves the minute on so that an unchanged 13.05 proves the tick left the time caption alone; a
  // written one would read 13.06. The new date does the opposite for the hidden date panel, whose
  // caption must change.
  now_.minute = 6;
  now_.month = 12;
  now_.day = 28;
  now_.weekday = 0;
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(bar_->panels().pnlTime->caption(), "13.05");
  EXPECT_TRUE(bar_->panels().pnlMemory->caption().startsWith("M: "));
  EXPECT_EQ(bar_->panels().pnlDate->caption(), QString::fromUtf8("12/28(日)"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PanelsTest, ResourcePanelsShowTheProbeAndColourOnlyOnAChangeOfClass) {
  CopyProbe();
  Change([&](SettingsRecord& settings) {
    settings.Resource.Visible = 1;
    settings.Resource.Mode = 1;
    settings.Resource.ResourceYellow = 40;
    settings.Resource.ResourceRed = 20;
  });
  bar_->PanelArrange();
  // The expected figure comes from the same function over the same kernel file, so this test
  // checks the way from the library to the caption, not the arithmetic.
  const auto files = vesk::probe::FreeFileHandlePercent(ReadAll("/proc/sys/fs/file-nr"));
  ASSERT_TRUE(files);
  // Both the untouched colour below and the last step, 40/20, need a green reading. A machine
  // under 40 percent would fail there for reasons that have nothing to do with the bar.
  ASSERT_GE(*files, 40) << "this machine is short of file handles";

  // Class 0 is recorded and shown at start: a green reading writes no colour.
  const QColor green = vesk::controls::ColorFromBgr(0x8000);
  EXPECT_EQ(bar_->panels().pnlResource[0]->foreColor(), green);
  bar_->panels().pnlResource[0]->setForeColor(Qt::blue);  // shows whether the tick writes
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(bar_->panels().pnlResource[0]->caption(), QString("G: %1%").arg(*files));
  EXPECT_TRUE(bar_->panels().pnlResource[1]->caption().startsWith("U: "));
  EXPECT_EQ(bar_->panels().pnlResource[0]->foreColor(), QColor(Qt::blue));
  EXPECT_EQ(AccessibleName(bar_->panels().pnlResource[0]), bar_->panels().pnlResource[0]->caption());

  // The same value against moved thresholds: yellow, red, then green again.
  struct Step {
    std::int16_t yellow, red;
    std::int32_t color;
  };
  // Thresholds move instead of the reading. A percentage of 90 is below 200 but not below 0, so
  // yellow; below 150 as well, so red; and below neither 40 nor 20, so green. Colours are in BGR
  // order with red in the lowest byte: 0xC0 is red, 0x8000 green and 0x8080 both together.
  for (const Step& step : {Step{200, 0, 0x8080}, Step{200, 150, 0xC0}, Step{40, 20, 0x8000}}) {
    Change([&](SettingsRecord& settings) {
      settings.Resource.ResourceYellow = step.yellow;
      settings.Resource.ResourceRed = step.red;
    });
    bar_->panels().tmrMain_Timer();
    EXPECT_EQ(bar_->panels().pnlResource[0]->foreColor(), vesk::controls::ColorFromBgr(step.color)) << step.yellow << "/" << step.red;
    EXPECT_EQ(bar_->panels().pnlResource[1]->foreColor(), vesk::controls::ColorFromBgr(step.color)) << step.yellow << "/" << step.red;
  }

  // One panel: the system figure; the second panel is hidden and left alone.
  Change([&](SettingsRecord& settings) {
    settings.Resource.Mode = 0;
  });
  // The tick only writes captions and colours into the panels; a change of which panels show takes
  // effect through this call, so it comes before the tick.
  bar_->PanelArrange();
  bar_->panels().tmrMain_Timer();
  EXPECT_TRUE(bar_->panels().pnlResource[0]->caption().startsWith("S: "));
  EXPECT_FALSE(bar_->panels().pnlResource[1]->isVisible());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PanelsTest, AMissingProbeIsReportedOnceAndTheResourcePanelGoes) {
  Change([&](SettingsRecord& settings) {
    settings.Resource.Visible = 1;
  });
  bar_->PanelArrange();
  // Taken while the panel is still laid out, to show later that the bar has shrunk and not merely
  // hidden the panel.
  const int withPanel = bar_->height();
  // A marker no tick would write: if it is still there afterwards, the tick ended before it
  // reached the date.
  bar_->panels().pnlDate->setCaption("before");
  EXPECT_EQ(bar_->panels().pnlResource[0]->caption(), "") << "no made-up reading before the first";
  bar_->panels().tmrMain_Timer();
  QApplication::processEvents();  // the box comes once the tick has returned
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], QString::fromUtf8("この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。"));
  // The tick switches the setting itself off. That is why the two later ticks ask for no probe,
  // add no message and get as far as the date again.
  EXPECT_EQ(bar_->settings().record().Resource.Visible, 0);
  EXPECT_FALSE(bar_->panels().pnlResource[0]->isVisible());
  EXPECT_LT(bar_->height(), withPanel);
  EXPECT_EQ(bar_->panels().pnlDate->caption(), "before");  // the rest of that tick is skipped

  bar_->panels().tmrMain_Timer();
  bar_->panels().tmrMain_Timer();
  QApplication::processEvents();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(bar_->panels().pnlDate->caption(), "5/3 Sat");
}

TEST_F(PanelsTest, AnyOtherFailureShowsItsNumberAndDescriptionAndEndsTheTick) {
  bar_->panels().pnlDate->setCaption("before");
  // The bar has to catch what the tick throws. ENOENT is 2, which leads the message, and the
  // exception's own text, "no clock: No such file or directory", follows it.
  vesk::system::SetClockHandler([]() -> vesk::system::LocalTime {
    throw std::system_error(ENOENT, std::generic_category(), "no clock");
  });
  bar_->panels().tmrMain_Timer();
  QApplication::processEvents();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "2 no clock: No such file or directory");
  EXPECT_EQ(bar_->panels().pnlDate->caption(), "before");  // the rest of that tick is skipped

  // With the clock working again one tick must bring the date back, so a failure neither stops
  // later ticks nor leaves its message to be shown again.
  vesk::system::SetClockHandler([this] { return now_; });
  bar_->panels().tmrMain_Timer();
  QApplication::processEvents();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(bar_->panels().pnlDate->caption(), "5/3 Sat");
}

// The failure box stands as a modal box does, in a loop of its own: the
// main timer ticks on meanwhile, writes its captions, and adds no second box.
TEST_F(PanelsTest, TheMainTimerTicksOnWhileItsFailureBoxStands) {
  // The number of clock reads still to fail. The first read finds 1 and throws; later ones find 0
  // or less and return now_, until the box handler sets it to 1 again.
  int failing = 1;
  vesk::system::SetClockHandler([&]() -> vesk::system::LocalTime {
    if (failing-- > 0) throw std::system_error(ENOENT, std::generic_category(), "no clock");
    return now_;
  });
  int ticksWhileShown = 0;
  QString dateWhileShown;
  vesk::system::SetMessageBoxHandler([&](const QString& text, const QString&, vesk::system::MessageIcon) {
    messages_.push_back(text);
    failing = 1;  // another failure while the box stands
    // Counts the real timeouts while the handler holds the box open. One of the four awaited ticks
    // meets the new failure, which leaves others to write the date.
    const auto counting = QObject::connect(&bar_->panels().tmrMain, &QTimer::timeout, [&] { ++ticksWhileShown; });
    (void)QTest::qWaitFor([&] { return ticksWhileShown >= 4; }, 2000);
    QObject::disconnect(counting);
    dateWhileShown = bar_->panels().pnlDate->caption();
  });
  bar_->panels().pnlDate->setCaption("before");
  bar_->panels().tmrMain.start(20);
  // The handler fills dateWhileShown as its last act, so waiting for it means the box has closed,
  // not just opened.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty() && !dateWhileShown.isEmpty(); }, 3000));
  // Stopped before the test returns, because the clock and box handlers hold references to its
  // local variables.
  bar_->panels().tmrMain.stop();
  EXPECT_GE(ticksWhileShown, 4);
  EXPECT_EQ(dateWhileShown, "5/3 Sat");
  EXPECT_EQ(messages_.size(), 1u) << "the failure while the box stood added no second box";
}

TEST_F(PanelsTest, TheTimeSignalStartsAtFiftySevenSecondsBeforeTheHour) {
  Change([&](SettingsRecord& settings) {
    settings.Time.TimeSignal = 1;
    settings.Time.TimeSignalWavFileName = "/sounds/TIME.WAV";
    settings.Time.Visible = 0;  // sounds with the time panel hidden too
  });
  bar_->PanelArrange();
  // These ticks and the one at 11:00:00 must give two sounds between them: 56 is too early, and
  // the full hour adds none.
  for (int second : {56, 57, 57, 58}) {
    now_ = {.year = 2024, .month = 1, .day = 1, .weekday = 1, .hour = 10, .minute = 59, .second = second};
    bar_->panels().tmrMain_Timer();
  }
  now_ = {.year = 2024, .month = 1, .day = 1, .weekday = 1, .hour = 11, .minute = 0, .second = 0};
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(sounds_, (std::vector<std::string>{"/sounds/TIME.WAV", "/sounds/TIME.WAV"}));

  Change([&](SettingsRecord& settings) {
    settings.Time.TimeSignal = 0;
  });
  // 11:59:57 is a moment that would sound with the signal on, so the unchanged count of 2 comes
  // from the setting.
  now_.hour = 11;
  now_.minute = 59;
  now_.second = 57;
  bar_->panels().tmrMain_Timer();
  EXPECT_EQ(sounds_.size(), 2u);
}

TEST_F(PanelsTest, TopmostFollowsDisplayTopAndGivesWayToATip) {
  // Kept together with the id to compare at the end. QWidget::setWindowFlags hides a widget and
  // may re-create its window, which the last checks rule out.
  QWindow* window = bar_->windowHandle();
  ASSERT_NE(window, nullptr);
  const WId id = bar_->winId();
  const auto topmost = [&] { return window->flags().testFlag(Qt::WindowStaysOnTopHint); };

  Change([&](SettingsRecord& settings) {
    settings.General.DisplayTop = 1;
  });
  // Set by hand in place of the tooltip timer.
  bar_->tips().TipsTimerTicked = 1;  // the tooltip timer ticks every second, a tip or not
  bar_->panels().tmrMain_Timer();
  EXPECT_TRUE(topmost());
  EXPECT_EQ(bar_->tips().TipsTimerTicked, 0);  // read and cleared
  bar_->panels().tmrMain_Timer();
  EXPECT_TRUE(topmost());

  bar_->tips().ShowToolTip("tip", Qt::yellow);
  bar_->tips().TipsTimerTicked = 1;
  bar_->panels().tmrMain_Timer();
  EXPECT_FALSE(topmost());
  bar_->tips().HideToolTip();
  bar_->tips().TipsTimerTicked = 1;
  bar_->panels().tmrMain_Timer();
  EXPECT_TRUE(topmost());

  Change([&](SettingsRecord& settings) {
    settings.General.DisplayTop = 0;
  });
  bar_->panels().tmrMain_Timer();
  EXPECT_FALSE(topmost());
  // The same window all along, never re-created.
  EXPECT_EQ(bar_->windowHandle(), window);
  EXPECT_EQ(bar_->winId(), id);
  EXPECT_TRUE(bar_->isVisible());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes the event on, so the widget still paints and is only watched.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(PanelsTest, AnUnchangedCaptionRepaintsNothing) {
  bar_->panels().tmrMain_Timer();
  // The paints of showing the window are done before counting.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
  QApplication::processEvents();
  PaintCounter date, time, back;
  bar_->panels().pnlDate->installEventFilter(&date);
  bar_->panels().pnlTime->installEventFilter(&time);
  bar_->pnlBack->installEventFilter(&back);
  // The first tick has already written these captions and now_ stands still, so each of these
  // ticks has the same text to set.
  for (int i = 0; i < 3; ++i) {
    bar_->panels().tmrMain_Timer();
    QApplication::processEvents();
  }
  EXPECT_EQ(date.paints, 0);
  EXPECT_EQ(time.paints, 0);
  EXPECT_EQ(back.paints, 0);

  // 12:05 am becomes 12:06 am: one new caption, one paint, and none for the date beside it.
  now_.minute = 6;
  bar_->panels().tmrMain_Timer();
  QApplication::processEvents();
  EXPECT_EQ(time.paints, 1);
  EXPECT_EQ(date.paints, 0);
}

}  // namespace
