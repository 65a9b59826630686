// Tooltips: what each button shows, and the real tip window following the
// pointer as the bar's timer polls it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <stdexcept>

#include "bar/tips/pointer_watch.h"
#include "bar/tips/tip_choice.h"
#include "platform/controls/color.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"
#include "tests/gui/launcher_fixture.h"
#include "tests/gui/modal.h"

namespace {

using namespace vesk;
using launcher_fixture::LauncherTest;

// Checks the choice of tip as a plain function, then the pointer tracking on a bare window, then
// the whole bar with its timer running. In the bar tests data goes from cursor position to timer
// tick to the tip window's label, colour and place, so a test moves the cursor and then has to run
// the event loop before it looks. The timer interval is checked as state too: 5 while a button
// with tips switched on is under the pointer, 1000 otherwise. The tests share the real cursor, so
// the fixture parks it in the screen corner before a test begins.
TEST(ChooseTip, FollowsTheButtonAndWhichTipsAreOn) {
  SettingsRecord settings;
  EntryTable entries;
  // Button 3 of page 2 reads entry 14, which fits ten entries to a page, buttons counted from 0
  // and entries from 1: (2 - 1) * 10 + 3 + 1 = 14.
  entries[14].Title = "Editor";
  settings.Page.Title[4] = "Tools";
  struct Case {
    const char* name;
    std::int16_t launchTips, pageTips;
    PointedButton pointed;
    TipChoice expected;
  };
  const TipChoice none{};
  const Case cases[] = {
      {"launcher button 3 of page 2", 1, 1, {TipButton::Launcher, 3}, {true, "Editor", kLauncherTipColor, 5}},
      {"an entry without title", 1, 1, {TipButton::Launcher, 0}, {true, "", kLauncherTipColor, 5}},
      {"page button 4", 1, 1, {TipButton::Page, 4}, {true, "Tools", kPageTipColor, 5}},
      {"launcher tips off", 0, 1, {TipButton::Launcher, 3}, none},
      {"launcher tips 2 is not on", 2, 1, {TipButton::Launcher, 3}, none},
      {"page tips off", 1, 0, {TipButton::Page, 4}, none},
      {"page tips on, launcher off", 0, 1, {TipButton::Page, 4}, {true, "Tools", kPageTipColor, 5}},
      {"no button", 1, 1, {}, none},
  };
  // The switches are set anew for every case, so no row depends on the one before it. The untitled
  // entry still counts as a tip button with interval 5, unlike the rows that expect `none`.
  for (const Case& c : cases) {
    settings.Launch.HelpTips = c.launchTips;
    settings.Page.HelpTips = c.pageTips;
    const TipChoice tip = ChooseTip(c.pointed, settings, entries, 2);
    EXPECT_EQ(tip.onTipButton, c.expected.onTipButton) << c.name;
    EXPECT_EQ(tip.text, c.expected.text) << c.name;
    EXPECT_EQ(tip.color, c.expected.color) << c.name;
    EXPECT_EQ(tip.interval, c.expected.interval) << c.name;
  }
}

// The tip timer's pointer while it is over the bar: from the window's own
// events, without asking the display server.
TEST(PointerWatch, FollowsThePointerOverItsWindowOnly) {
  QWidget window;
  window.setGeometry(100, 100, 80, 60);
  PointerWatch watch(&window);
  EXPECT_EQ(watch.PointerOver(), std::nullopt) << "not yet shown";
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // bottomRight() is the last pixel inside the window, here (179, 159) if the geometry is granted
  // as asked, so this point is (229, 209).
  const QPoint outside = window.geometry().bottomRight() + QPoint(50, 50);
  QCursor::setPos(outside);
  ASSERT_EQ(watch.PointerOver(), std::nullopt);

  const QPoint in = window.geometry().topLeft() + QPoint(10, 10);
  QCursor::setPos(in);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.PointerOver() == in; }, 2000));
  // A move inside the window must update the position as well; remembering just the point of entry
  // would fail here.
  QCursor::setPos(in + QPoint(20, 5));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.PointerOver() == in + QPoint(20, 5); }, 2000));
  QCursor::setPos(outside);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.PointerOver(); }, 2000));

  // The pointer has to be back over the window first, or the check after hide() would pass on the
  // earlier leave. That check does not wait: hiding must clear the position at once.
  QCursor::setPos(in);
  ASSERT_TRUE(QTest::qWaitFor([&] { return watch.PointerOver().has_value(); }, 2000));
  window.hide();
  EXPECT_EQ(watch.PointerOver(), std::nullopt) << "hidden under the pointer";

  // The server's word stands in for an enter that never came, until the
  // window's own events say the pointer left.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  watch.Seed(in);
  EXPECT_EQ(watch.PointerOver(), in);
  QCursor::setPos(outside);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.PointerOver(); }, 2000));
}

class TooltipTest : public LauncherTest {
 protected:
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    LauncherTest::SetUp();
    // The base fixture is set up before the bar starts, and TearDown goes the other way round: the
    // bar is destroyed before the base is torn down.
    bar_ = StartBar();
    // Entry 3 belongs to rbnIcon[2] and entry 4 to rbnIcon[3]. The markup in the title shows
    // whether the label takes it as rich text.
    ASSERT_EQ(bar_->entries().Store(3, {.Title = "<b>Editor</b> & more"}), vesk::registry::kSuccess);
    ASSERT_EQ(bar_->entries().Store(4, {.Title = "Short"}), vesk::registry::kSuccess);
    testsupport::ChangeSettings(bar_->settings(), [](SettingsRecord& settings) { settings.Page.Title[1] = "Office"; });
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
  }
  void TearDown() override {
    bar_.reset();
    LauncherTest::TearDown();
  }

  // Puts the pointer a few pixels into the widget and lets the timer run
  // until `done` holds or two seconds have passed.
  template <typename Done>
  bool PointAt(QWidget* widget, Done done, QPoint offset = {5, 7}) {
    // The offset is in the widget's own coordinates. qWaitFor tests `done` before it waits, so a
    // condition that already holds returns at once without a tick; choose one that is false before
    // the move.
    QCursor::setPos(widget->mapToGlobal(offset));
    return QTest::qWaitFor(done, 2000);
  }
  // Lets the tooltip timer tick n more times: what a negative check needs is
  // the ticks that could have shown a tip, not a stretch of time.
  bool LetTheTimerTick(int n) {
    // The limit of 5 s bounds n: at interval 5 there is room for hundreds of ticks, at 1000 for
    // about four.
    int ticks = 0;
    const auto counting = QObject::connect(&bar_->tips().tmrToolTips, &QTimer::timeout, [&] { ++ticks; });
    const bool ticked = QTest::qWaitFor([&] { return ticks >= n; }, 5000);
    // The lambda holds a reference to the local `ticks`; left connected, the next tick would write
    // to a variable that no longer exists.
    QObject::disconnect(counting);
    return ticked;
  }
  // The top right corner pixel stands for the background, since a pixel further in could hit a
  // letter.
  QColor TipColor() const { return bar_->tips().TipWindow()->grab().toImage().pixelColor(bar_->tips().TipWindow()->width() - 1, 0); }
  QString TipText() const { return bar_->tips().TipWindow()->lblToolTip->text(); }
};

TEST_F(TooltipTest, ATipFollowsThePointerFromButtonToButton) {
  QWidget* button = bar_->launcher().rbnIcon[2];
  ASSERT_TRUE(PointAt(button, [this] { return bar_->tips().TipWindowShown(); }));
  EXPECT_EQ(bar_->tips().TipsTimerTicked, 1);
  EXPECT_EQ(TipText(), "<b>Editor</b> & more") << "shown as it is written";
  EXPECT_EQ(TipColor(), QColor(255, 255, 192));
  EXPECT_EQ(bar_->tips().TipWindow()->lblToolTip->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(bar_->tips().tmrToolTips.interval(), 5);
  const QPoint pointer = QCursor::pos();
  const QSize label = bar_->tips().TipWindow()->lblToolTip->size();
  // With the pointer at (100, 40) and a label of 60 by 12, the tip is at (98, 58) and measures 64
  // by 14.
  EXPECT_EQ(bar_->tips().TipWindow()->geometry(), QRect(pointer + QPoint(-2, 18), label + QSize(4, 2)));
  EXPECT_EQ(label, bar_->tips().TipWindow()->lblToolTip->sizeHint());

  // Resting on the button, even moving on it, places nothing anew.
  const QRect placed = bar_->tips().TipWindow()->geometry();
  QCursor::setPos(pointer + QPoint(6, 3));
  ASSERT_TRUE(LetTheTimerTick(5));
  EXPECT_EQ(bar_->tips().TipWindow()->geometry(), placed);

  // Onto the next button, then straight onto a page button.
  ASSERT_TRUE(PointAt(bar_->launcher().rbnIcon[3], [this] { return TipText() == "Short"; }));
  EXPECT_LT(bar_->tips().TipWindow()->width(), placed.width());
  ASSERT_TRUE(PointAt(bar_->launcher().rbnPage[1], [this] { return TipText() == "Office"; }, {3, 3}));
  EXPECT_EQ(TipColor(), QColor(192, 255, 192));
  EXPECT_TRUE(bar_->tips().TipWindowShown());

  // A button without title shows no tip but keeps polling fast; off the
  // buttons the timer slows down again.
  ASSERT_TRUE(PointAt(bar_->launcher().rbnIcon[0], [this] { return !bar_->tips().TipWindowShown(); }));
  EXPECT_EQ(bar_->tips().tmrToolTips.interval(), 5);
  ASSERT_TRUE(PointAt(bar_->panels().pnlMemory, [this] { return bar_->tips().tmrToolTips.interval() == 1000; }));
  EXPECT_FALSE(bar_->tips().TipWindowShown());
}

TEST_F(TooltipTest, ATipAtTheRightScreenEdgeEndsThere) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // QRect::right() is the last column inside, hence the + 1: on a screen of columns 0 to 799 a
  // frame 200 wide goes to x = 600 and ends at 799.
  bar_->move(screen.right() + 1 - bar_->frameGeometry().width(), 40);
  ASSERT_EQ(bar_->entries().Store(8, {.Title = "A title long enough to pass the edge"}), vesk::registry::kSuccess);
  QWidget* button = bar_->launcher().rbnIcon[7];
  // Three pixels from the button's right edge, a tip starting at pointer x - 2 would run off the
  // screen, so it has to be shifted left.
  ASSERT_TRUE(PointAt(button, [this] { return bar_->tips().TipWindowShown(); }, {button->width() - 3, 5}));
  EXPECT_EQ(bar_->tips().TipWindow()->geometry().right(), screen.right());
  EXPECT_EQ(bar_->tips().TipWindow()->y(), QCursor::pos().y() + 18);
  EXPECT_LT(bar_->tips().TipWindow()->x(), QCursor::pos().x() - 2);
}

TEST_F(TooltipTest, SwitchedOffTipsShowNothing) {
  testsupport::ChangeSettings(bar_->settings(), [](SettingsRecord& settings) { settings.Launch.HelpTips = 0; });
  QCursor::setPos(bar_->launcher().rbnIcon[2]->mapToGlobal(QPoint(5, 7)));
  // One tick is enough to decide, and at the slow interval it fits well within the limit.
  ASSERT_TRUE(LetTheTimerTick(1));
  EXPECT_FALSE(bar_->tips().TipWindowShown());
  EXPECT_EQ(bar_->tips().tmrToolTips.interval(), 1000);
  ASSERT_TRUE(PointAt(bar_->launcher().rbnPage[1], [this] { return bar_->tips().TipWindowShown(); }, {3, 3}));
  EXPECT_EQ(TipText(), "Office");
}

TEST_F(TooltipTest, NoTipComesUpOverAModalWindowAndNoneStaysFromBefore) {
  ASSERT_TRUE(PointAt(bar_->launcher().rbnIcon[3], [this] { return bar_->tips().TipWindowShown(); }));
  // Starts as true so that the test fails if the modal callback never runs.
  bool shownWhileModal = true;
  testsupport::WithModal([] { QDialog().exec(); },
                         [&](QWidget* modal) {
                           // Waits for the fast interval, as no tip is expected. The results go
                           // unchecked: a fatal assertion would leave the lambda before
                           // modal->close().
                           PointAt(bar_->launcher().rbnIcon[2], [this] { return bar_->tips().tmrToolTips.interval() == 5; });
                           LetTheTimerTick(5);
                           shownWhileModal = bar_->tips().TipWindowShown();
                           modal->close();
                         });
  EXPECT_FALSE(shownWhileModal);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(TooltipTest, AFailingTickIsReportedOnceAndSilentUnderAModalWindow) {
  ASSERT_TRUE(PointAt(bar_->launcher().rbnIcon[2], [this] { return bar_->tips().TipWindowShown(); }));
  bar_->tips().SetPointerProbe([]() -> QPoint { throw std::runtime_error("pointer lost"); });
  // Forty ticks at interval 5 take about 200 ms, but at 1000 they would pass the 5 s limit, so
  // this also needs polling to stay fast while ticks fail.
  ASSERT_TRUE(LetTheTimerTick(40));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "pointer lost");
  EXPECT_EQ(messages_[0].title, "Vesk");
  EXPECT_EQ(messages_[0].icon, vesk::system::MessageIcon::None);

  // Once a tick works again, a new failure is said again; not under a modal window.
  bar_->tips().SetPointerProbe(nullptr);
  QCursor::setPos(bar_->launcher().rbnIcon[3]->mapToGlobal(QPoint(4, 4)));
  // The new text proves that a tick has succeeded, which is what allows the same failure to be
  // reported again.
  ASSERT_TRUE(QTest::qWaitFor([this] { return TipText() == "Short"; }, 2000));
  messages_.clear();
  testsupport::WithModal([] { QDialog().exec(); },
                         [this](QWidget* modal) {
                           bar_->tips().SetPointerProbe([]() -> QPoint { throw std::runtime_error("pointer lost"); });
                           LetTheTimerTick(20);
                           modal->close();
                         });
  EXPECT_TRUE(messages_.empty());
  // The probe still throws after the dialog closes. Failures kept silent under it do not count as
  // reported, so one message must follow, and ten more ticks must not add a second.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !messages_.empty(); }, 2000));
  ASSERT_TRUE(LetTheTimerTick(10));
  EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
