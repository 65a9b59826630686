// The bar's side of the move utility: menu item 1 starts "VeskMove DDE" from
// the bar's folder, and the utility's change notice reloads the settings and
// entries behind the loading screen and redraws the current page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/frm_loading.h"
#include "tests/support/whole_bar.h"
#include "platform/controls/command3d.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"
#include "platform/link/link_label.h"
#include "platform/registry/registry.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk;
using testsupport::CentrePixel;
using testsupport::IconFile;
using testsupport::StartBar;

class MoveLinkTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> messages_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_.push_back(text); });
  }
  void TearDown() override {
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  // Writes entry n straight into the key tree, as the utility's process
  // does: the bar's own table does not change.
  static void WriteAsTheUtility(int n, const LauncherEntry& entry) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    ASSERT_EQ(vesk::registry::CreateKey(tree.AppKey(), EntryKeyName(n), vesk::registry::Access::AllAccess, &key), vesk::registry::kSuccess);
    vesk::registry::SetText(key, "Title", entry.Title);
    vesk::registry::SetText(key, "Command", entry.Command);
    vesk::registry::SetText(key, "Path", entry.Path);
    vesk::registry::SetText(key, "IconFileName", entry.IconFileName);
    vesk::registry::SetNumber(key, "IconIndex", entry.IconIndex);
    vesk::registry::CloseKey(key);
  }

  static void SetPageValue(const char* name, std::int32_t value) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    vesk::registry::CreateKey(tree.DefineKey(), "Page", vesk::registry::Access::AllAccess, &key);
    vesk::registry::SetNumber(key, name, value);
    vesk::registry::CloseKey(key);
  }

  // The reload, telling which messages the loading screen showed meanwhile.
  static QStringList ReloadWatchingTheScreen(frmVesk& bar) {
    QStringList shown;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget()))
        if (shown.isEmpty() || shown.back() != screen->lblMsg->text()) shown << screen->lblMsg->text();
    });
    watcher.start();
    emit bar.link().lblLink->LinkNotify();
    return shown;
  }
};

TEST_F(MoveLinkTest, TheLabelIsSetUpForTheUtilitysTopicAndStartsUnlinked) {
  auto bar = StartBar(store_.dir());
  EXPECT_EQ(bar->link().lblLink->linkTopic(), "VeskMove|frmMove");
  EXPECT_EQ(bar->link().lblLink->linkItem(), "lblLink");
  EXPECT_EQ(bar->link().lblLink->linkMode(), vesk::link::kLinkNone);
  EXPECT_EQ(bar->link().lblLink->text(), "Link");
  EXPECT_FALSE(bar->link().lblLink->isVisible());
}

TEST_F(MoveLinkTest, ANoticeReloadsAndRedrawsTheCurrentPageOnly) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  auto bar = StartBar(store_.dir());
  bar->launcher().rbnPage[5]->click();
  const QImage currentMarker = bar->launcher().rbnPage[5]->picture().toImage();
  const QColor back = bar->pnlBack->backColor();
  // Set and switched on in this run, stored only when the bar closes.
  bar->alarm().AlarmTime = "07:30";
  bar->alarm().cm3Alarm[1]->click();
  ASSERT_TRUE(bar->alarm().tmrAlarm.isActive());

  // The utility moved entry 12 (page 2) to entry 45 (page 5, button 4) and
  // the bar's colour was changed by hand meanwhile.
  WriteAsTheUtility(12, {});
  WriteAsTheUtility(45, {"Moved", "", "", red, 0});
  const KeyTree tree = testsupport::OpenTree();
  vesk::registry::Handle general = vesk::registry::kNoHandle;
  vesk::registry::CreateKey(tree.DefineKey(), "General", vesk::registry::Access::AllAccess, &general);
  vesk::registry::SetNumber(general, "BackColor", 0x00FF00);
  vesk::registry::CloseKey(general);

  EXPECT_EQ(ReloadWatchingTheScreen(*bar), QStringList{QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています...")});
  EXPECT_EQ(bar->launcher().CurrentPage, 5);
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[4]->picture()), QColor(Qt::red).rgb());
  EXPECT_EQ(bar->launcher().rbnIcon[4]->accessibleName(), "Moved");
  EXPECT_EQ(bar->launcher().rbnPage[5]->picture().toImage(), currentMarker);
  EXPECT_EQ(bar->entries().entry(45).Title, "Moved");
  // Every section is read again; the appearance and the timers stay as they
  // were, and so does what this run holds: its alarm above all.
  EXPECT_EQ(bar->settings().record().General.BackColor, 0x00FF00);
  EXPECT_EQ(bar->pnlBack->backColor(), back);
  EXPECT_EQ(bar->alarm().AlarmEnabled, 1);
  EXPECT_EQ(bar->alarm().AlarmTime, "07:30");
  EXPECT_TRUE(bar->alarm().tmrAlarm.isActive());
  EXPECT_TRUE(bar->panels().tmrMain.isActive());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(MoveLinkTest, ANoticeDuringAReloadGivesOneMoreReloadAfterIt) {
  auto bar = StartBar(store_.dir());
  bar->link().ReloadGapMs = 100;
  int screens = 0;
  int nested = 0;
  QObject* seen = nullptr;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    const auto all = QApplication::topLevelWidgets();
    nested = std::max<int>(nested, std::count_if(all.begin(), all.end(), [](QWidget* w) {
                             return qobject_cast<frmLoading*>(w) && w->isVisible();
                           }));
    auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget());
    if (!screen || screen == seen) return;
    seen = screen;
    QObject::connect(screen, &QObject::destroyed, [&] { seen = nullptr; });
    // The first screen is up: the utility's notice comes again.
    if (++screens == 1) emit bar->link().lblLink->LinkNotify();
  });
  watcher.start();
  emit bar->link().lblLink->LinkNotify();
  EXPECT_EQ(screens, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return screens == 2 && !QApplication::activeModalWidget(); }, 3000));
  EXPECT_EQ(nested, 1);
  QTest::qWait(300);
  EXPECT_EQ(screens, 2);
}

// A flood of notices, as from a process that took the utility's name: one
// reload at a time with a pause after each, so the bar answers in between.
TEST_F(MoveLinkTest, AFloodOfNoticesCannotKeepTheBarBehindItsLoadingScreen) {
  auto bar = StartBar(store_.dir());
  bar->link().ReloadGapMs = 500;
  int screens = 0;
  int samples = 0;
  int free = 0;
  QObject* seen = nullptr;
  QTimer flood;
  flood.setInterval(2);
  QObject::connect(&flood, &QTimer::timeout, [&] { emit bar->link().lblLink->LinkNotify(); });
  QTimer watcher;
  watcher.setInterval(10);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    ++samples;
    auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget());
    if (!screen) ++free;
    if (!screen || screen == seen) return;
    seen = screen;
    QObject::connect(screen, &QObject::destroyed, [&] { seen = nullptr; });
    ++screens;
  });
  watcher.start();
  flood.start();
  QTest::qWait(3000);
  flood.stop();
  EXPECT_LE(screens, 4) << "back to back, the reloads would have taken every moment";
  EXPECT_GT(free, samples / 4) << free << " of " << samples << " moments without the loading screen";
  // Once it stops, at most one more reload follows, and then none.
  QTest::qWait(1500);
  const int after = screens;
  QTest::qWait(1000);
  EXPECT_EQ(screens, after);
}

TEST_F(MoveLinkTest, WithFastPageSwitchingTheIconListStaysOnePicturePerEntry) {
  const std::string green = IconFile(store_.dir(), "green.png", Qt::green);
  InitialiseEntries(testsupport::OpenTree());
  SetPageValue("PageChangeAccelerate", 1);
  auto bar = StartBar(store_.dir());
  ASSERT_EQ(bar->launcher().imlIconList.size(), 150u);
  bar->link().ReloadGapMs = 10;
  auto reload = [&] {
    emit bar->link().lblLink->LinkNotify();
    QTest::qWait(50);  // past the pause, so that the next notice reloads at once
  };

  for (int n = 0; n < 3; ++n) reload();
  WriteAsTheUtility(150, {"Last", "", "", green, 0});
  reload();
  EXPECT_EQ(bar->launcher().imlIconList.size(), 150u);
  bar->launcher().rbnPage[15]->click();
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[9]->picture()), QColor(Qt::green).rgb());
}

TEST_F(MoveLinkTest, ItemOneStartsTheUtilityFromTheBarsFolderAndSaysOnceThatItCannotLink) {
  const fs::path utility = store_.dir() / "VeskMove";
  testsupport::WriteRecorder(utility);
  const fs::path out = store_.dir() / "recording";
  setenv("REC_OUT", out.c_str(), 1);
  auto bar = StartBar(store_.dir());
  bar->link().lblLink->setBus(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-session-bus"));

  bar->link().StartMoveUtility();
  const auto recorded = testsupport::WaitForRecording(out);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, utility.string());
  EXPECT_EQ(recorded->arguments, std::vector<std::string>{"DDE"});
  fs::remove(out);
  bar->link().StartMoveUtility();
  EXPECT_TRUE(testsupport::WaitForRecording(out));
  unsetenv("REC_OUT");

  EXPECT_EQ(messages_,
            std::vector<QString>{QString::fromUtf8(
                "ｾｯｼｮﾝﾊﾞｽに接続できないため、ｱﾌﾟﾘｹｰｼｮﾝ登録移動での変更はVeskを再起動するまで反映されません。")});
  EXPECT_EQ(bar->link().lblLink->linkMode(), vesk::link::kLinkNone);
}

TEST_F(MoveLinkTest, AUtilityThatCannotStartIsReported) {
  auto bar = StartBar(store_.dir());  // no VeskMove in the bar's folder, nor on PATH
  bar->link().StartMoveUtility();
  EXPECT_EQ(messages_, std::vector<QString>{QString::fromUtf8("プログラムが起動できません。")});
}

}  // namespace
