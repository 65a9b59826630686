// The Windows-exit dialog on the bar's real window: its form, Cancel,
// and what happens, in which order, before the session end is requested.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

#include "bar/dialogs/frm_win_exit.h"
#include "tests/support/whole_bar.h"
#include "platform/controls/command3d.h"
#include "platform/help/help.h"
#include "platform/help/help_window.h"
#include "platform/session/session.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/gui/fresh_start.h"
#include "tests/gui/modal.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using vesk::session::SessionEnd;
using vesk::system::TwipsToPixelRect;
using testsupport::WithModal;

// What the bar looked like when the session end was requested.
struct Request {
  SessionEnd kind;
  bool timersRunning;
  bool helpShown;
  std::int32_t storedX, storedY;
};

class ExitDialogTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::optional<Request> request_;
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    vesk::system::SetMessageBoxHandler([](const QString&, const QString&, vesk::system::MessageIcon) {});
    // Never the real session: record the request and the bar's state then.
    vesk::session::SetExitSessionHandler([this](SessionEnd kind) {
      request_ = Request{kind, AnyTimerRunning(), vesk::help::Window() && vesk::help::Window()->isVisible(), Stored("X"),
                         Stored("Y")};
    });
    bar_ = testsupport::StartBar(store_.dir());
    bar_->UseHelpEngine(vesk::help::Entries());
    // Placed once more when first exposed; move it only after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
    bar_->move(200, 80);  // 3000, 1200 twips
  }
  void TearDown() override {
    bar_.reset();
    vesk::session::SetExitSessionHandler(nullptr);
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  bool AnyTimerRunning() const {
    return bar_->panels().tmrMain.isActive() || bar_->tips().tmrToolTips.isActive() || bar_->alarm().tmrAlarm.isActive();
  }
  static std::int32_t Stored(const char* name) {
    std::int32_t value = -1;
    ReadNumber(testsupport::OpenTree().ResumeKey(), name, &value);
    return value;
  }
  // Clicks the bar's exit button, then the dialog's button `index`.
  void Choose(int index) {
    WithModal([&] { QTest::mouseClick(bar_->cm3Exit, Qt::LeftButton); },
              [&](QWidget* modal) {
                auto* dialog = qobject_cast<frmWinExit*>(modal);
                ASSERT_NE(dialog, nullptr) << "the exit button opened " << modal->windowTitle().toStdString();
                QTest::mouseClick(dialog->cmdExit[index], Qt::LeftButton);
              });
  }
};

TEST_F(ExitDialogTest, HasItsCaptionsPlacesAndFont) {
  frmWinExit dialog(bar_.get(), [] {});
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Windowsの終了"));
  EXPECT_EQ(dialog.size(), QSize(262, 105));  // 4020 twips wide less the frame; the cancel button fits
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.parentWidget(), bar_.get());  // a dialog of the bar, not a window of the task bar
  EXPECT_EQ(dialog.font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), 9.75);
  const char* captions[] = {"ｺﾝﾋﾟｭｰﾀの電源を切れる状態にする(&S)", "ｺﾝﾋﾟｭｰﾀを再起動する(&R)", "ｷｬﾝｾﾙ(&C)"};
  const int tops[] = {120, 600, 1200};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dialog.cmdExit[i]->text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(dialog.cmdExit[i]->geometry(), TwipsToPixelRect(240, tops[i], 3495, 375)) << i;
    EXPECT_TRUE(dialog.rect().contains(dialog.cmdExit[i]->geometry())) << i;
  }
}

TEST_F(ExitDialogTest, CancelChangesNothing) {
  // Where an earlier run left the bar, not where it is now.
  const KeyTree tree = testsupport::OpenTree();
  vesk::registry::SetNumber(tree.ResumeKey(), "X", 450);
  vesk::registry::SetNumber(tree.ResumeKey(), "Y", 300);
  bar_->alarm().tmrAlarm.start(1000);  // an armed alarm
  Choose(2);
  EXPECT_FALSE(request_);
  EXPECT_TRUE(bar_->panels().tmrMain.isActive());
  EXPECT_TRUE(bar_->tips().tmrToolTips.isActive());
  EXPECT_TRUE(bar_->alarm().tmrAlarm.isActive());
  EXPECT_EQ(Stored("X"), 450);
  EXPECT_EQ(Stored("Y"), 300);
  EXPECT_FALSE(bar_->IsUnloaded());
}

TEST_F(ExitDialogTest, StopsTheTimersAndStoresThePlaceBeforeTheRequest) {
  const struct {
    int button;
    SessionEnd kind;
  } cases[] = {{0, SessionEnd::Shutdown}, {1, SessionEnd::Restart}};
  for (const auto& c : cases) {
    request_.reset();
    bar_->panels().tmrMain.start(1000);
    bar_->tips().tmrToolTips.start(1000);
    bar_->alarm().tmrAlarm.start(1000);
    bar_->HelpFileName = QStringLiteral(VESK_HELP_FILE);
    ASSERT_TRUE(vesk::help::OpenKeywordIndex(bar_->HelpFileName, QString()).isEmpty());
    Choose(c.button);
    ASSERT_TRUE(request_) << "button " << c.button << " asked for nothing";
    EXPECT_EQ(request_->kind, c.kind);
    EXPECT_FALSE(request_->timersRunning);
    EXPECT_FALSE(request_->helpShown);
    EXPECT_EQ(request_->storedX, 3000);
    EXPECT_EQ(request_->storedY, 1200);
    // A refused request leaves the bar running, its timers stopped.
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_FALSE(bar_->IsUnloaded());
    EXPECT_TRUE(bar_->isVisible());
  }
}

}  // namespace
