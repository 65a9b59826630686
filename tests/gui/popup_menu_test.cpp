// The options button's menu on the real bar: its items, help from the menu
// and from F1 (closed again by the shutdown), the about box and quitting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "bar/dialogs/frm_about.h"
#include "tests/support/whole_bar.h"
#include "platform/controls/command3d.h"
#include "platform/help/help.h"
#include "platform/help/help_window.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "tests/gui/fresh_start.h"
#include "tests/gui/modal.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

// Runs the bar with the real help module and a real help file. Messages and the end of the process
// are recorded, so a test can go through the whole shutdown and still check what happened.
class PopUpMenuTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  testsupport::TempDir cache_;
  QStringList messages_;
  // Counts the calls of the callback handed to StartBar. A value of 1 shows both that the shutdown
  // got to its end and that it did not run twice.
  int endProcessCalls_ = 0;
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    // The program folder holds the help file, as in the build and in an installation.
    const std::filesystem::path programFolder = std::filesystem::path(VESK_HELP_FILE).parent_path();
    testsupport::FreshStart(programFolder);
    // Points the cache folder at a temporary directory before the bar or the help starts, so
    // nothing is written to the user's own cache. TearDown unsets it, as the directory goes with
    // the fixture.
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_ << text; });
    bar_ = testsupport::StartBar(programFolder, [this] { ++endProcessCalls_; });
    bar_->UseHelpEngine(vesk::help::Entries());
  }
  void TearDown() override {
    // The bar goes first, while the help and the message handler it may call are still in place.
    // Quit then ends a help window that a test left open, so the next test starts without one.
    bar_.reset();
    vesk::help::Quit(QString::fromUtf8(VESK_HELP_FILE));
    vesk::system::SetMessageBoxHandler(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }

  bool HelpShowsItsIndex() {
    vesk::help::HelpWindow* window = vesk::help::Window();
    // False as well when there is no window yet or it is closed, so callers need no check of their
    // own.
    return window && window->isVisible() && window->tabs->currentIndex() == vesk::help::HelpWindow::kIndexTab;
  }
};

TEST_F(PopUpMenuTest, FiveItemsWithTheirCaptionsAndF1OnTheHelpItem) {
  EXPECT_EQ(bar_->menu().mnuPopUp->title(), QString::fromUtf8("ﾎﾟｯﾌﾟｱｯﾌﾟ(&P)"));
  ASSERT_EQ(bar_->menu().mnuPopUp->actions().size(), 5);
  const char* const captions[] = {"ﾕｰｻﾞｰ設定(&S)...", "ｱﾌﾟﾘｹｰｼｮﾝ登録移動(&M)", "ﾍﾙﾌﾟ目次(&H)", "ﾊﾞｰｼﾞｮﾝ情報(&A)...",
                                  "Veskの終了(&X)"};
  for (int i = 0; i < 5; ++i) {
    // The position in the menu equals the index in mnuPopUpItem. The other tests rely on it when
    // they trigger 0 for the settings, 2 for help, 3 for the about box and 4 for the exit.
    EXPECT_EQ(bar_->menu().mnuPopUp->actions()[i], bar_->menu().mnuPopUpItem[i]);
    EXPECT_EQ(bar_->menu().mnuPopUpItem[i]->text(), QString::fromUtf8(captions[i])) << i;
    EXPECT_EQ(bar_->menu().mnuPopUpItem[i]->shortcut(), i == 2 ? QKeySequence(Qt::Key_F1) : QKeySequence()) << i;
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(bar_->menu().mnuPopUpItem[i]->isEnabled()) << i;
}

TEST_F(PopUpMenuTest, TheOptionButtonOpensTheMenuAtThePointer) {
  // The simulated click goes straight to the button and does not move the pointer, so the pointer
  // is placed over it first; the menu is expected at the pointer's position.
  QCursor::setPos(bar_->mapToGlobal(QPoint(20, bar_->menu().cm3Option->y() + 5)));
  QTest::mouseClick(bar_->menu().cm3Option, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar_->menu().mnuPopUp->isVisible(); }, 2000));
  EXPECT_EQ(bar_->menu().mnuPopUp->pos(), QCursor::pos());
  bar_->menu().mnuPopUp->hide();
}

TEST_F(PopUpMenuTest, HelpFromTheMenuAndFromF1OpensOneWindowAndTheShutdownClosesIt) {
  bar_->menu().mnuPopUpItem[2]->trigger();
  ASSERT_TRUE(HelpShowsItsIndex());
  // Closing only hides this window. The pointer stays good for the comparisons below, which show
  // that F1 brings back the same window and makes no second one.
  vesk::help::HelpWindow* window = vesk::help::Window();
  window->close();

  // F1 typed while the bar itself has the focus, and while a control has
  // it; the bar is the active window, as after a click on it.
  bar_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(bar_.get()));
  QTest::keyClick(bar_.get(), Qt::Key_F1);
  EXPECT_TRUE(HelpShowsItsIndex());
  EXPECT_EQ(vesk::help::Window(), window);
  // Leaves the index on purpose: the next F1 has to switch back to it, not just find the window
  // visible.
  window->tabs->setCurrentIndex(vesk::help::HelpWindow::kContentsTab);
  QTest::keyClick(bar_->menu().cm3Option, Qt::Key_F1);
  EXPECT_TRUE(HelpShowsItsIndex());
  EXPECT_EQ(vesk::help::Window(), window);
  // F1 with a modifier is no help key.
  window->close();
  QTest::keyClick(bar_.get(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();

  // Calls the shutdown directly. The hidden help window must be destroyed too, not only the
  // visible kind.
  bar_->Form_QueryUnload();
  EXPECT_EQ(vesk::help::Window(), nullptr);
  EXPECT_EQ(endProcessCalls_, 1);
}

TEST_F(PopUpMenuTest, AMissingHelpFileIsReportedOnce) {
  // A path in the empty temporary folder, so the file surely does not exist.
  bar_->HelpFileName = QString::fromStdString((cache_ / "Vesk.qch").string());
  bar_->menu().mnuPopUpItem[2]->trigger();
  EXPECT_EQ(vesk::help::Window(), nullptr);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(bar_->HelpFileName));
}

TEST_F(PopUpMenuTest, TheVersionItemOpensTheAboutBoxModally) {
  QString opened;
  // trigger() does not return while the about box is open, so the box has to be closed from inside
  // its own event loop. The timer looks every 5 ms and presses OK once the active modal widget is
  // a frmAbout.
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) {
      opened = about->windowTitle();
      about->cmdOk->click();
    }
  });
  closer.start();
  // If some other modal window opens instead, the timer above ignores it; this closes it after
  // five seconds so the test fails on the empty title and does not hang.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  bar_->menu().mnuPopUpItem[3]->trigger();
  EXPECT_EQ(opened, "Vesk");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PopUpMenuTest, TheSettingsItemOpensTheSettingsDialogModally) {
  QString opened;
  testsupport::WithModal([&] { bar_->menu().mnuPopUpItem[0]->trigger(); },
                         [&](QWidget* modal) {
                           opened = modal->windowTitle();
                           modal->close();
                         });
  EXPECT_EQ(opened, QString::fromUtf8("ﾕｰｻﾞｰ設定"));
}

TEST_F(PopUpMenuTest, TheExitItemRunsTheShutdownOnce) {
  // Help is opened first so that the exit item has a window to close.
  bar_->menu().mnuPopUpItem[2]->trigger();
  bar_->menu().mnuPopUpItem[4]->trigger();
  EXPECT_TRUE(bar_->IsUnloaded());
  EXPECT_EQ(endProcessCalls_, 1);
  EXPECT_EQ(vesk::help::Window(), nullptr);
}

}  // namespace
