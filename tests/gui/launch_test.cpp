// A left click on a launcher button of the real bar starts its entry: the
// program with its parameters in its folder, the failure message when it
// cannot start, nothing for an empty command.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "bar/tips/tip_controller.h"
#include "tests/support/whole_bar.h"
#include "platform/controls/ribbon_button.h"
#include "platform/system/message_box.h"
#include "settings/debug_log.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk;

// Clicks launcher buttons on a complete bar and checks what the started program received, or what
// the user and the debug log were told. Each test stores an entry in a private key tree through
// the bar's own table, clicks the button, and then reads either the recording left by a small
// recorder program or the messages caught by the fixture's handler. The handler and the
// environment are set before the bar is created, and the bar is destroyed before they are taken
// away again. Entries count from 1 while the launcher's icon buttons count from 0.
struct Message {
  QString text;
  QString title;
  vesk::system::MessageIcon icon;
  bool operator==(const Message&) const = default;
};

class LaunchTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  testsupport::TempDir work_;
  fs::path out_ = work_ / "recording";
  // The blank in the folder name makes the launch tests depend on how a command is split: once the
  // path is quoted, once it stands bare.
  fs::path recorder_ = work_ / "My Tools" / "rec";
  std::vector<Message> messages_;
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    // The handler keeps a pointer to this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
    vesk::system::SetMessageBoxHandler([this](const QString& text, const QString& title, vesk::system::MessageIcon icon) {
      messages_.push_back({text, title, icon});
    });
    fs::create_directories(recorder_.parent_path());
    testsupport::WriteRecorder(recorder_);
    // A started program inherits this variable and learns from it where to write, so it must be
    // set before the first click.
    setenv("REC_OUT", out_.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no scopes from the developer's own session
    bar_ = testsupport::StartBar(store_.dir());
  }
  void TearDown() override {
    bar_.reset();
    unsetenv("REC_OUT");
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  // On page 1, index 0 is entry 1. On page p the entry is (p - 1) * 10 + index + 1, so index 7 on
  // page 3 gives 20 + 7 + 1 = 28.
  void ClickButton(int index) { QTest::mouseClick(bar_->launcher().rbnIcon[index], Qt::LeftButton); }
};

TEST_F(LaunchTest, ClickStartsTheEntryOfThatButtonOnTheCurrentPage) {
  const fs::path folder = work_ / "work folder";
  fs::create_directories(folder);
  // Button 7 on page 3 is entry 28; blanks around command and folder do not count.
  ASSERT_EQ(bar_->entries().Store(28, {.Command = "  \"" + recorder_.string() + "\" one \"two words\"  ",
                                       .Path = "  " + folder.string() + " "}),
            vesk::registry::kSuccess);
  QTest::mouseClick(bar_->launcher().rbnPage[3], Qt::LeftButton);
  ClickButton(7);
  const auto recorded = testsupport::WaitForRecording(out_);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, recorder_.string());
  EXPECT_EQ(recorded->arguments, (std::vector<std::string>{"one", "two words"}));
  EXPECT_EQ(recorded->folder, folder.string());
  // The button must not stay pressed once its entry has started.
  EXPECT_FALSE(bar_->launcher().rbnIcon[7]->value());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LaunchTest, PathWithSpacesNamingAProgramStartsIt) {
  // No extension and no quotes: the whole command names an existing file.
  ASSERT_EQ(bar_->entries().Store(1, {.Command = recorder_.string()}), vesk::registry::kSuccess);
  ClickButton(0);
  const auto recorded = testsupport::WaitForRecording(out_);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, recorder_.string());
  EXPECT_TRUE(recorded->arguments.empty());
  EXPECT_EQ(recorded->folder, store_.dir().string());  // no folder: the bar's own
}

TEST_F(LaunchTest, ProgramThatCannotStartShowsTheFailureAndLogsWhy) {
  ASSERT_EQ(bar_->entries().Store(6, {.Command = "/nonexistent/tool -x"}), vesk::registry::kSuccess);
  ClickButton(5);
  EXPECT_EQ(messages_, (std::vector<Message>{
                           {QString::fromUtf8("プログラムが起動できません。"), "Vesk", vesk::system::MessageIcon::None}}));
  // The log names the program without its parameter -x, followed by the system's reason.
  EXPECT_NE(DebugLogText().find("/nonexistent/tool: No such file or directory"), std::string::npos)
      << DebugLogText();
  EXPECT_FALSE(bar_->launcher().rbnIcon[5]->value());
}

TEST_F(LaunchTest, ALaunchHidesTheTipFirstButAnEmptyCommandLeavesIt) {
  bar_->tips().ShowToolTip("tip", QColor(255, 255, 192));
  ASSERT_TRUE(bar_->tips().TipWindowShown());
  // Index 1 is entry 2, which this test never stores.
  ClickButton(1);  // empty command: nothing happens
  EXPECT_TRUE(bar_->tips().TipWindowShown());
  ASSERT_EQ(bar_->entries().Store(1, {.Command = "/nonexistent/tool"}), vesk::registry::kSuccess);
  // Shown anew, so the check below does not depend on what the first click left.
  bar_->tips().ShowToolTip("tip", QColor(255, 255, 192));
  // This program cannot start, so a hidden tip shows that hiding does not wait for a successful
  // launch.
  ClickButton(0);
  EXPECT_FALSE(bar_->tips().TipWindowShown());
  EXPECT_FALSE(bar_->tips().TipWindow()->isVisible());
}

TEST_F(LaunchTest, EmptyOrBlankCommandDoesNothing) {
  ASSERT_EQ(bar_->entries().Store(3, {.Command = "    "}), vesk::registry::kSuccess);
  // Index 1 is entry 2, never stored; index 2 is entry 3, which holds four blanks. Both cases must
  // stay silent.
  ClickButton(1);
  ClickButton(2);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_FALSE(bar_->launcher().rbnIcon[1]->value());
  EXPECT_FALSE(bar_->launcher().rbnIcon[2]->value());
}

}  // namespace
