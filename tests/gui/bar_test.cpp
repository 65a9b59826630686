// The bar's real window offscreen: start-up on a private key tree, layout,
// page switching and the debug-log key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/appearance.h"
#include "common/frm_loading.h"
#include "tests/support/whole_bar.h"
#include "platform/controls/command3d.h"
#include "platform/controls/paint.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"
#include "platform/registry/registry.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/debug_log.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using vesk::system::TwipsToPixels;
using testsupport::CentrePixel;
using testsupport::IconFile;
using testsupport::StartBar;

// Records the message of every loading screen as it opens and runs `onOpen`
// then, while the screen is up.
class LoadingScreens : public QObject {
 public:
  // The filter goes on the application object, so it sees events for widgets that do not exist
  // yet; a loading screen is created and closed inside the bar's start-up, where a test has no
  // pointer to it. A watcher must therefore be made before the bar starts.
  explicit LoadingScreens(std::function<void()> onOpen = {}) : onOpen_(std::move(onOpen)) {
    qApp->installEventFilter(this);
  }
  ~LoadingScreens() override { qApp->removeEventFilter(this); }
  const QStringList& messages() const { return messages_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An application filter runs before the widget handles the event, so the label's text has to
    // be set before the screen is shown for it to be recorded here.
    if (auto* screen = qobject_cast<frmLoading*>(watched); screen && event->type() == QEvent::Show) {
      messages_ << screen->lblMsg->text();
      if (onOpen_) onOpen_();
    }
    // False passes the event on. Returning true would swallow the Show event before the loading
    // screen got it.
    return false;
  }

 private:
  std::function<void()> onOpen_;
  QStringList messages_;
};

// Gives each test its own registry, no loading delay and a message box handler that collects texts
// instead of opening a box that would wait for a click. Locals of a test body, such as the bar,
// are destroyed before TearDown, so the handler is still in place while a bar goes away.
class BarTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> errors_;
  // Read while the fixture is constructed, which is before SetUp sets the static to 0. TearDown
  // writes it back, so the next fixture reads the program's value again and not 0.
  const int programDelayMs_ = frmLoading::StepDelayMs;

  void SetUp() override {
    frmLoading::StepDelayMs = 0;  // the screens still open; their work starts at once
    testsupport::FreshStart(store_.dir());
    // The handler captures this fixture, so TearDown must remove it before the fixture is
    // destroyed. Title and icon are dropped; tests compare the text alone.
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { errors_.push_back(text); });
  }
  void TearDown() override {
    frmLoading::StepDelayMs = programDelayMs_;
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  // Writes entries before the bar starts, as an earlier run would have.
  static void StoreEntries(const std::vector<std::pair<int, LauncherEntry>>& entries, bool accelerate) {
    // With 1 the pages are drawn from the icon list filled at start-up, with 0 from the picture
    // files when a page is shown. The tests on page switching depend on which one they pass.
    testsupport::StoreEntries(entries, "PageChangeAccelerate", accelerate ? 1 : 0);
  }
};

TEST_F(BarTest, FirstStartOnAnEmptyTree) {
  // Must exist before StartBar, because both screens open and close within that call.
  LoadingScreens watcher;
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(watcher.messages(), (QStringList{QString::fromUtf8("初期設定をしています..."),
                                             QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています...")}));
  EXPECT_TRUE(errors_.empty());

  testsupport::ExpectFirstStartTree();

  EXPECT_EQ(bar->pos(), QPoint(0, 0));
  EXPECT_EQ(bar->launcher().CurrentPage, 1);
  EXPECT_TRUE(bar->panels().pnlMemory->isVisible());
  EXPECT_TRUE(bar->panels().pnlDate->isVisible());
  EXPECT_TRUE(bar->panels().pnlTime->isVisible());
  EXPECT_TRUE(bar->cm3Exit->isVisible());
  // The resource panels and the alarm buttons are the optional items that start hidden, and the
  // alarm timer stays idle with them.
  EXPECT_FALSE(bar->panels().pnlResource[0]->isVisible());
  EXPECT_FALSE(bar->alarm().cm3Alarm[0]->isVisible());
  EXPECT_EQ(bar->width(), bar->menu().cm3Option->width());
  EXPECT_FALSE(bar->alarm().tmrAlarm.isActive());
  EXPECT_TRUE(bar->panels().tmrMain.isActive());
  EXPECT_EQ(bar->HelpFileName.toStdString(), store_.dir().string() + "/Vesk.qch");
}

// The stream that spoils machine.db lives in its own block, so the text is flushed and the file
// closed before the bar opens it. One message and the usual two loading screens show that the
// failure is reported once and cuts nothing short.
TEST_F(BarTest, AMachineWideStampThatFailsIsShownAndStartUpGoesOn) {
  { std::ofstream(store_.dir() / "machine.db") << "not a key tree\n"; }
  LoadingScreens watcher;
  auto bar = StartBar(store_.dir());
  // An ASSERT, since the next line indexes the vector and would read past its end if no message
  // had come.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。"));
  EXPECT_EQ(watcher.messages().size(), 2);
  EXPECT_TRUE(bar->isVisible());
}

// All rows run on one bar, so each row also has to undo the one before: "nothing, 3 pages" must
// hide what "everything, 15 pages" has just shown.
TEST_F(BarTest, LayoutFollowsTheSettings) {
  auto bar = StartBar(store_.dir());
  struct LayoutCase {
    const char* name;
    std::int16_t pages;
    bool everything;  // every optional item shown, two resource panels
    bool nothing;     // every optional item hidden
    // Expected values in twips: pagePanel and client are heights, memory and option are top edges.
    // A memory of -1 means the panel is hidden and its position is not checked.
    double pagePanel, memory, option, client;
    // Can be lower than the page count: ten pages make the panel 80 twips taller than nine do, yet
    // the last visible button is still 9.
    int lastVisiblePage;
  };
  // The numbers follow from 80 twips a page and 375 an item, the first item starting 20 above the
  // page panel's bottom. Defaults: 9 * 80 = 720, and 3285 + 720 - 20 = 3985 for memory; date, time
  // and exit follow, so option is at 3985 + 4 * 375 = 5485 and the client height is 5485 + 375 =
  // 5860. A changed step or a new item shifts every row.
  const LayoutCase cases[] = {
      {"defaults", 9, false, false, 720, 3985, 5485, 5860, 9},
      {"everything, 15 pages", 15, true, false, 1200, 5215, 7090, 7465, 15},
      {"nothing, 3 pages", 3, false, true, 240, -1, 3505, 3880, 3},
      {"10 pages", 10, false, false, 800, 4065, 5565, 5940, 9},
      // Hand-edited counts outside 3..15 are laid out as the nearest of the two.
      {"32767 pages", 32767, false, false, 1200, 4465, 5965, 6340, 15},
      {"0 pages", 0, false, false, 240, 3505, 5005, 5380, 3},
      {"-5 pages", -5, false, false, 240, 3505, 5005, 5380, 3},
  };
  for (const auto& c : cases) {
    // Value-initialised, so fields not set below are zero and nothing carries over from the
    // previous row.
    SettingsRecord settings{};
    settings.Page = DefaultPageSettings();
    settings.Page.ButtonNum = c.pages;
    for (auto* flag : {&settings.Memory.Visible, &settings.Date.Visible, &settings.Time.Visible,
                       &settings.Exit.Visible})
      *flag = c.nothing ? 0 : 1;
    settings.Resource.Visible = settings.Alarm.Visible = c.everything ? 1 : 0;
    settings.Resource.Mode = 1;
    bar->settings().Replace(settings);
    bar->PanelArrange();
    bar->PanelArrange();  // twice gives the same
    // The limit to 3..15 applies to the layout only; the record must keep the stored count, for
    // example 32767, and not the 15 that was drawn.
    EXPECT_EQ(bar->settings().record().Page.ButtonNum, c.pages) << c.name;

    EXPECT_EQ(bar->launcher().pnlPage->height(), TwipsToPixels(c.pagePanel)) << c.name;
    EXPECT_EQ(bar->launcher().pnlPage->y(), TwipsToPixels(3285)) << c.name;
    EXPECT_EQ(bar->menu().cm3Option->y(), TwipsToPixels(c.option)) << c.name;
    EXPECT_EQ(bar->height(), TwipsToPixels(c.client)) << c.name;
    EXPECT_EQ(bar->panels().pnlMemory->isVisible(), c.memory >= 0) << c.name;
    if (c.memory >= 0) {
      EXPECT_EQ(bar->panels().pnlMemory->y(), TwipsToPixels(c.memory)) << c.name;
    }
    // Page buttons are numbered from 1, so index 0 is left out here.
    for (int n = 1; n <= kPageCount; ++n)
      EXPECT_EQ(bar->launcher().rbnPage[n]->isVisible(), n <= c.lastVisiblePage) << c.name << " page " << n;
    // Checks the items between the page panel and the option button: 4465, 4840, then memory at
    // 5215, and so on in steps of 375. The two alarm buttons share one line at 6340.
    if (c.everything) {
      EXPECT_EQ(bar->panels().pnlResource[0]->y(), TwipsToPixels(4465));
      EXPECT_EQ(bar->panels().pnlResource[1]->y(), TwipsToPixels(4840));
      EXPECT_EQ(bar->panels().pnlTime->y(), TwipsToPixels(5965));
      EXPECT_EQ(bar->alarm().cm3Alarm[0]->y(), TwipsToPixels(6340));
      EXPECT_EQ(bar->alarm().cm3Alarm[1]->y(), TwipsToPixels(6340));
      EXPECT_EQ(bar->cm3Exit->y(), TwipsToPixels(6715));
    }
  }
}

// A stored size that would make the text unreadable keeps the default.
TEST(PanelFont, TakesOnlySizesTheDialogOffers) {
  // Size 9 differs from the fallback of 10, so a rejected size that merely left this font
  // unchanged would fail.
  const QFont current(QString::fromUtf8("ＭＳ Ｐゴシック"), 9);
  struct Case {
    const char* stored;
    double points;
  };
  // 1 and 72 are the inclusive limits, and blanks around a number are accepted. "nan" needs its
  // own row because it compares false with everything, so a check for "below 1 or above 72" alone
  // would let it through.
  const Case cases[] = {{"10.5", 10.5}, {" 12 ", 12},    {"1", 1},       {"72", 72},     {"72.5", 10},
                        {"500", 10},    {"99999", 10},  {"1e308", 10},  {"inf", 10},    {"-inf", 10},
                        {"nan", 10},    {"0", 10},      {"-5", 10},     {"", 10},       {"ten", 10}};
  for (const Case& c : cases) {
    GeneralSettings general = DefaultGeneralSettings();
    general.FontSize = c.stored;
    EXPECT_EQ(PanelFont(general, current).pointSizeF(), c.points) << c.stored;
  }
}

TEST_F(BarTest, PageButtonsSwitchPagesFromFiles) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  const std::string green = IconFile(store_.dir(), "green.png", Qt::green);
  // A page holds ten entries, so entry 28 is on page 3 at icon index 7: (3 - 1) * 10 + 7 + 1 = 28.
  // Entry 2 has blanks around its path, which must not stop the file from being found.
  StoreEntries({{1, {"One", "", "", red, 0}},
                {2, {"Blanks", "", "", "  " + green + " ", 0}},
                {28, {"Twenty-eight", "", "", green, 0}}},
               false);
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[0]->picture()), QColor(Qt::red).rgb());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[1]->picture()), QColor(Qt::green).rgb());
  EXPECT_EQ(bar->launcher().rbnIcon[0]->accessibleName(), "One");

  bar->launcher().rbnPage[3]->click();
  EXPECT_EQ(bar->launcher().CurrentPage, 3);
  // The button does not stay pressed after the click; the current page is marked by its picture,
  // compared below.
  EXPECT_FALSE(bar->launcher().rbnPage[3]->value());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[7]->picture()), QColor(Qt::green).rgb());
  // Index 0 is now entry 21, which is empty. The plain canvas colour proves that page 1's red icon
  // was wiped and not left behind.
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[0]->picture()), IconCanvasColor.rgb());
  const QImage current = bar->launcher().imgRibet[1].toImage();
  for (int n = 1; n <= kPageCount; ++n)
    EXPECT_EQ(bar->launcher().rbnPage[n]->picture().toImage() == current, n == 3) << n;

  // The current page's button redraws the page and keeps the markers.
  bar->launcher().rbnPage[3]->click();
  EXPECT_EQ(bar->launcher().CurrentPage, 3);
  EXPECT_EQ(bar->launcher().rbnPage[3]->picture().toImage(), current);

  // A press selects the entry under the pointer (the right button's dialog
  // has tests of its own); entry 28 has no command, so nothing starts.
  QTest::mouseClick(bar->launcher().rbnIcon[7], Qt::LeftButton);
  EXPECT_EQ(bar->launcher().SelectedEntry, 28);
}

TEST_F(BarTest, FastPageSwitchingReadsNoFile) {
  std::vector<std::pair<int, LauncherEntry>> entries;
  const std::string blue = IconFile(store_.dir(), "blue.png", Qt::blue);
  // Entry 141 is the first of page 15, as 14 * 10 + 1 = 141, so the two icons land on indexes 0
  // and 1 of the last page.
  entries.push_back({141, {"Page 15", "", "", blue, 0}});
  entries.push_back({142, {"Blanks", "", "", " " + blue + "  ", 0}});
  StoreEntries(entries, true);
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(bar->launcher().imlIconList.size(), 150u);
  // With the file gone, the blue icons after the switch can come only from what was loaded at
  // start-up.
  std::filesystem::remove(blue);

  bar->launcher().rbnPage[15]->click();
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[0]->picture()), QColor(Qt::blue).rgb());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[1]->picture()), QColor(Qt::blue).rgb());
}

TEST_F(BarTest, WithFastPageSwitchingTheFirstPageComesFromTheIconList) {
  StoreEntries({{1, {"Red", "", "", IconFile(store_.dir(), "red.png", Qt::red), 0}},
                {2, {"Blue", "", "", IconFile(store_.dir(), "blue.png", Qt::blue), 0}}},
               true);
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[0]->picture()), QColor(Qt::red).rgb());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[1]->picture()), QColor(Qt::blue).rgb());
  // Each file was read for the list; drawing page 1 from the files would
  // have looked each up once more.
  EXPECT_EQ(bar->launcher().picIcon.pictures().hits(), 0u);
}

// Without fast page switching a page is drawn from the files each time it
// is shown: an unchanged file is not read again, a changed one is.
TEST_F(BarTest, PageSwitchesFromFilesReadOnlyTheFilesThatChanged) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  StoreEntries({{1, {"Changes", "", "", red, 0}},
                {2, {"Stays", "", "", IconFile(store_.dir(), "blue.png", Qt::blue), 0}}},
               false);
  auto bar = StartBar(store_.dir());
  const auto& pictures = bar->launcher().picIcon.pictures();
  // Start-up may already have counted hits, so the checks below use differences from this value.
  const std::uint64_t hitsAtStart = pictures.hits();
  // Page 2 has no entries and looks up no file. Going back to page 1 looks up its two unchanged
  // files, which makes the two hits.
  bar->launcher().rbnPage[2]->click();
  bar->launcher().rbnPage[1]->click();
  EXPECT_EQ(pictures.hits(), hitsAtStart + 2);

  const auto before = std::filesystem::last_write_time(red);
  IconFile(store_.dir(), "red.png", Qt::green);
  // A rewrite this soon could get the same time stamp on a file system with coarse times, so the
  // time is moved on explicitly to make the change visible.
  std::filesystem::last_write_time(red, before + std::chrono::seconds(2));
  bar->launcher().rbnPage[2]->click();
  bar->launcher().rbnPage[1]->click();
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[0]->picture()), QColor(Qt::green).rgb());
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[1]->picture()), QColor(Qt::blue).rgb());
  // One more hit, not two: the blue file was found unchanged, while the red one had to be read
  // again.
  EXPECT_EQ(pictures.hits(), hitsAtStart + 3);
}

TEST_F(BarTest, IconBackgroundIsTransparentOrTheBarsColour) {
  QImage icon(32, 32, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the margin around the square must be cleared before the
  // square is drawn.
  icon.fill(Qt::transparent);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) icon.setPixel(x, y, qRgb(0, 0, 255));
  const std::string file = (store_.dir() / "square.png").string();
  icon.save(QString::fromStdString(file));

  for (const int transparent : {0, 1}) {
    SCOPED_TRACE(transparent);
    // Each pass starts without the previous pass's user tree, so the settings written for one
    // value of IconTransparent cannot reach the other.
    vesk::registry::ResetForTesting();
    std::filesystem::remove(store_.dir() / "user.db");
    StoreEntries({{1, {"Square", "", "", file, 0}}}, false);
    {
      const KeyTree tree = testsupport::OpenTree();
      vesk::registry::Handle key = vesk::registry::kNoHandle;
      vesk::registry::CreateKey(tree.DefineKey(), "Launch", vesk::registry::Access::AllAccess, &key);
      vesk::registry::SetNumber(key, "IconTransparent", transparent);
      // The same variable takes the next key's handle, so this one has to be closed first or it
      // would be lost.
      vesk::registry::CloseKey(key);
      vesk::registry::CreateKey(tree.DefineKey(), "General", vesk::registry::Access::AllAccess, &key);
      vesk::registry::SetNumber(key, "BackColor", 0x0000FF);  // red, as 0x00BBGGRR
      vesk::registry::CloseKey(key);
    }

    auto bar = StartBar(store_.dir());
    const QImage shown = bar->launcher().rbnIcon[0]->grab().toImage();
    // The 32-pixel icon reaches 16 pixels from the centre and its blue square 8, so a point 14
    // away on both axes lies in the icon's transparent margin, where the background shows.
    const QPoint corner(shown.width() / 2 - 14, shown.height() / 2 - 14);
    const QColor around = shown.pixelColor(corner);
    if (transparent == 1) {
      EXPECT_EQ(around, vesk::controls::kFaceColor) << around.name().toStdString();
    } else {
      EXPECT_EQ(around, QColor(Qt::red)) << around.name().toStdString();
    }
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 0, 255));
    bar.reset();
  }
}

// The window manager's close request and Esc cannot close a loading screen
// before its work is done: the bar starts with what the tree holds.
TEST_F(BarTest, TheLoadingScreenCannotBeClosedBeforeItsWorkIsDone) {
  StoreEntries({{1, {"One", "", "", "", 0}}}, false);
  ASSERT_EQ(SaveResumeState(testsupport::OpenTree(), {.X = 3000, .Y = 1200, .AlarmEnabled = 1, .AlarmTime = "07:30"}),
            vesk::registry::kSuccess);
  // Keeps the screen waiting long enough for the 20 ms timer below to fire while it is still up;
  // the fixture's delay of 0 would start the work at once.
  frmLoading::StepDelayMs = 200;
  int refused = 0;
  LoadingScreens watcher([&] {
    // The callback runs during the Show event, too early to try closing the screen, so the attempt
    // is put off until the screen's event loop is running.
    QTimer::singleShot(20, [&] {
      auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget());
      if (!screen) return;
      screen->close();
      QTest::keyClick(screen, Qt::Key_Escape);
      // Counted only if the screen is still visible after both attempts. The expected total is 1
      // because the tree already exists and a single loading screen opens.
      if (screen->isVisible()) ++refused;
    });
  });
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(bar->entries().entry(1).Title, "One");
  EXPECT_EQ(bar->alarm().AlarmTime, "07:30");
  EXPECT_EQ(bar->alarm().AlarmEnabled, 1);
  EXPECT_TRUE(bar->settings().loaded());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(BarTest, AShutdownDuringStartUpStoresNothing) {
  // Creates the tree without entries, so this is not a first start and the resume state saved next
  // is what the bar finds.
  StoreEntries({}, false);
  ASSERT_EQ(SaveResumeState(testsupport::OpenTree(), {.X = 3000, .Y = 1200, .AlarmEnabled = 1, .AlarmTime = "07:30"}),
            vesk::registry::kSuccess);

  // The session ends while the loading screen is up.
  frmVesk bar(store_.dir().string());
  // The bar is built directly here because the watcher needs a reference to it before Form_Load
  // runs. The empty EndProcess lets the test carry on after the unload and read the tree.
  bar.EndProcess = [] {};
  LoadingScreens watcher([&bar] { bar.Form_QueryUnload(); });
  // The unload happens inside this call, at the moment the loading screen opens, so Form_Load has
  // to cope with returning to a bar that is already unloaded.
  bar.Form_Load();
  EXPECT_TRUE(bar.IsUnloaded());
  const KeyTree tree = testsupport::OpenTree();
  std::string time;
  ASSERT_EQ(ReadText(tree.ResumeKey(), "AlarmTime", &time), vesk::registry::kSuccess);
  EXPECT_EQ(time, "07:30");
  // Starts at a value other than 3000, so a failed read fails the check as well.
  std::int32_t x = 0;
  ReadNumber(tree.ResumeKey(), "X", &x);
  EXPECT_EQ(x, 3000);
}

// The bar is closing, so a store of its place that fails shows no box; it
// says why in the debug log and on its error output.
TEST_F(BarTest, APlaceThatCannotBeStoredAtCloseIsLogged) {
  auto bar = StartBar(store_.dir());
  // Shortens the wait for a locked store, so the save below gives up quickly instead of waiting
  // for the default time.
  vesk::registry::SetBusyWait(100);
  {
    // Holds the write lock only for this block; it is released before the tree is read again at
    // the end.
    testsupport::WriteLockHolder other(store_.dir() / "user.db");
    bar->Form_QueryUnload();
  }
  // The wait is not part of the fixture, so it is put back by hand, ahead of the ASSERT that could
  // leave the test early.
  vesk::registry::SetBusyWait(vesk::registry::kDefaultBusyWaitMs);
  EXPECT_NE(DebugLogText().find("SaveResumeState:170"), std::string::npos) << DebugLogText();
  EXPECT_TRUE(errors_.empty());
  ResumeSettings resume;
  ASSERT_EQ(LoadResumeState(testsupport::OpenTree(), resume), vesk::registry::kFileNotFound);  // nothing half-written
}

// Types a key at `target` and tells whether the debug log opened. The log is
// modal, so it opens and is closed inside the key click; nothing is left to
// wait for.
bool KeyOpensTheLog(QWidget* target, Qt::KeyboardModifiers modifiers) {
  bool opened = false;
  // The timer has to run before the key is sent: the click does not return while the modal log is
  // open, and only this callback, called from the log's own event loop, closes it. Any modal
  // window is closed, so an unexpected one cannot hang the test, but only the log's title counts
  // as opened.
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->windowTitle() == QString::fromUtf8("ﾃﾞﾊﾞｯｸﾞ");
      modal->close();
    }
  });
  closer.start();
  // As a window manager does when the log closes: the bar is active again.
  target->window()->activateWindow();
  // A window that does not become active gives the same false as a log that did not open.
  if (!QTest::qWaitForWindowActive(target->window())) return false;
  QTest::keyClick(target, Qt::Key_F12, modifiers);
  return opened;
}

TEST_F(BarTest, OnlyShiftCtrlF12OpensTheDebugLog) {
  auto bar = StartBar(store_.dir());
  const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
  // The window itself, where the focus is in the running bar, and a control.
  for (QWidget* target : {static_cast<QWidget*>(bar.get()), static_cast<QWidget*>(bar->menu().cm3Option)}) {
    SCOPED_TRACE(target->metaObject()->className());
    // Comes first to show that the target receives the key at all, so the two refusals below are
    // due to the modifiers. The match is exact: an added Alt or a missing Shift keeps the log
    // closed.
    EXPECT_TRUE(KeyOpensTheLog(target, shiftCtrl));
    EXPECT_FALSE(KeyOpensTheLog(target, shiftCtrl | Qt::AltModifier));
    EXPECT_FALSE(KeyOpensTheLog(target, Qt::ControlModifier));
  }
}

}  // namespace
