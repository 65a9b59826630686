// The help engine as the bar reaches it: libvesk_help.so loaded from the
// program folder on first use. This binary does not link the engine, so
// what it shows came through the module.
#include "platform/help_module/help_module.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/message_box.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::help_module::HelpModule;

const QString kManual = QStringLiteral(VESK_HELP_FILE);

bool Mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

QWidget* HelpWindowShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == QString::fromUtf8("Vesk ﾍﾙﾌﾟ")) return top;
  return nullptr;
}

class HelpModuleTest : public testing::Test {
 protected:
  testsupport::TempDir cache_;
  QStringList messages_;

  void SetUp() override {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_ << text; });
  }
  void TearDown() override {
    vesk::system::SetMessageBoxHandler(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }
};

// One test, as the module once loaded stays loaded.
TEST_F(HelpModuleTest, LoadedOnFirstUseItShowsTheManualAndClosesIt) {
  HelpModule help(VESK_PROGRAM_DIR);
  help.Quit(kManual);  // nothing open: nothing loaded for it
  EXPECT_FALSE(Mapped("libQt6Help.so"));
  EXPECT_FALSE(Mapped(vesk::help_module::kModuleFile));

  ASSERT_TRUE(help.ShowKeywordIndex(kManual, QString()));
  EXPECT_TRUE(Mapped("libQt6Help.so"));
  ASSERT_NE(HelpWindowShown(), nullptr);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();

  // A manual that cannot be opened: the engine's own message, in a box of ours.
  const QString missing = QString::fromStdString((cache_ / "Missing.qch").string());
  EXPECT_FALSE(help.ShowKeywordIndex(missing, QString()));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QString::fromUtf8("ﾍﾙﾌﾟﾌｧｲﾙ ") + missing + QString::fromUtf8(" を開けません。\n")))
      << messages_[0].toStdString();

  help.Quit(kManual);
  EXPECT_TRUE(QTest::qWaitFor([] { return HelpWindowShown() == nullptr; }, 2000));
}

TEST_F(HelpModuleTest, WithoutTheModuleTheBoxSaysTheHelpFileCannotBeOpened) {
  testsupport::TempDir without;
  testsupport::TempDir damaged;
  std::ofstream(damaged / vesk::help_module::kModuleFile) << "not a library\n";
  for (const testsupport::TempDir* folder : {&without, &damaged}) {
    messages_.clear();
    HelpModule help(folder->path().string());
    EXPECT_FALSE(help.ShowKeywordIndex(kManual, QString())) << folder->path();
    ASSERT_EQ(messages_.size(), 1) << folder->path();
    EXPECT_TRUE(messages_[0].startsWith(QString::fromUtf8("ﾍﾙﾌﾟﾌｧｲﾙ ") + kManual + QString::fromUtf8(" を開けません。\n")))
        << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(vesk::help_module::kModuleFile)) << messages_[0].toStdString();
    help.Quit(kManual);
    EXPECT_EQ(HelpWindowShown(), nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LANG", "C.UTF-8", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
