// The settings dialog on real widgets over a real bar, on a private key tree:
// its frame (tabs, buttons, Esc, the pending values, update, OK, cancel).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bar/launcher/launcher_state.h"
#include "bar/main/frm_loading.h"
#include "bar/main/frm_vesk.h"
#include "bar/setup/frm_setup.h"
#include "bar/setup/pending_values.h"
#include "platform/registry/registry.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using platform::TwipsToPixelRect;

const QString kRegistryFailure = QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。");

class SetupTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> messages_;
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    Settings = {};
    LauncherEntries = {};
    PendingPageTitle = {};
    CurrentPage = 1;
    AppFolder = store_.dir().string();
    platform::SetMessageBoxHandler(
        [this](const QString& text, const QString&, platform::MessageIcon) { messages_.push_back(text); });
    bar_ = std::make_unique<frmVesk>();
    bar_->EndProcess = [] {};
    bar_->Form_Load();
    bar_->show();
  }
  void TearDown() override {
    bar_.reset();
    platform::SetMessageBoxHandler(nullptr);
    CloseRegistryTree();
  }

  // The dialog as the menu opens it, but without a modal loop of its own.
  std::unique_ptr<frmSetup> Open() {
    auto dialog = std::make_unique<frmSetup>(*bar_);
    dialog->show();
    return dialog;
  }

  // A value of Define\<section>, or nothing when it is not stored.
  static std::optional<std::int32_t> StoredNumber(const char* section, const char* name) {
    registry::Handle key = registry::kNoHandle;
    if (registry::OpenKey(DefineKey, section, registry::Access::Read, &key)) return std::nullopt;
    std::int32_t number = 0;
    const registry::Code code = ReadNumber(key, name, &number);
    registry::CloseKey(key);
    if (code) return std::nullopt;
    return number;
  }
  static std::optional<std::string> StoredText(const char* section, const char* name) {
    registry::Handle key = registry::kNoHandle;
    if (registry::OpenKey(DefineKey, section, registry::Access::Read, &key)) return std::nullopt;
    std::string text;
    const registry::Code code = ReadText(key, name, &text);
    registry::CloseKey(key);
    if (code) return std::nullopt;
    return text;
  }
};

TEST_F(SetupTest, NineTabsInOrderAndThreeButtons) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ﾕｰｻﾞｰ設定"));
  EXPECT_EQ(dialog->size(), QSize(449, 319));  // 6735 × 4785 twips
  EXPECT_EQ(dialog->font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));

  const char* captions[] = {"全体", "ｱｲｺﾝ", "ﾍﾟｰｼﾞ", "ﾘｿｰｽ", "ﾒﾓﾘｰ", "日付", "時刻", "ｱﾗｰﾑ", "Windows終了"};
  ASSERT_EQ(dialog->tabUserSetup->count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dialog->tabUserSetup->tabText(i), QString::fromUtf8(captions[i])) << i;
  EXPECT_EQ(dialog->tabUserSetup->currentIndex(), 0);
  EXPECT_EQ(dialog->tabUserSetup->geometry(), TwipsToPixelRect(120, 120, 6495, 3975));

  struct ButtonCase {
    QPushButton* button;
    const char* caption;
    double left;
  };
  for (const auto& [button, caption, left] : {ButtonCase{dialog->cmdOk, "OK", 2400},
                                              ButtonCase{dialog->cmdCancel, "ｷｬﾝｾﾙ", 3840},
                                              ButtonCase{dialog->cmdRenewal, "更新(&A)", 5280}}) {
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_EQ(button->geometry(), TwipsToPixelRect(left, 4200, 1335, 375)) << caption;
    EXPECT_FALSE(button->isDefault()) << caption;
  }
}

// The pages start where the tab control says once it is laid out, so that
// design positions, taken from the tab control's corner, land right.
TEST_F(SetupTest, PagesLieWhereTheDesignPositionsAssume) {
  auto dialog = Open();
  QTest::qWait(10);
  const QPoint first = dialog->tabUserSetup->widget(0)->mapTo(dialog->tabUserSetup, QPoint(0, 0));
  EXPECT_GT(first.y(), 0);  // below the tab strip
  for (int i = 1; i < 9; ++i) {
    dialog->tabUserSetup->setCurrentIndex(i);
    EXPECT_EQ(dialog->tabUserSetup->widget(i)->mapTo(dialog->tabUserSetup, QPoint(0, 0)), first) << i;
  }
  // All nine tabs fit in one row.
  const QRect last = dialog->tabUserSetup->tabBar()->tabRect(8);
  EXPECT_LE(last.right(), dialog->tabUserSetup->width());
  EXPECT_EQ(last.top(), dialog->tabUserSetup->tabBar()->tabRect(0).top());
}

TEST_F(SetupTest, EscStoresAndKeepsTheDialogOpenEnterDoesNothing) {
  auto dialog = Open();
  ASSERT_FALSE(StoredNumber("Exit", "Visible"));  // nothing stored since the first start

  QTest::keyClick(dialog.get(), Qt::Key_Return);
  QTest::keyClick(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));

  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(StoredNumber("Exit", "Visible"), 1);
  EXPECT_EQ(StoredNumber("Page", "ButtonNum"), 9);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SetupTest, CancelAndTheCloseBoxStoreNothing) {
  {
    auto dialog = Open();
    dialog->cmdCancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  {
    auto dialog = Open();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_FALSE(StoredNumber("General", "FontColor"));
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));
}

TEST_F(SetupTest, OkStoresEverySectionAndCloses) {
  auto dialog = Open();
  dialog->cmdOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  for (const char* section : {"General", "Launch", "Page", "Resource", "Memory", "Date", "Time", "Alarm", "Exit"})
    EXPECT_TRUE(StoredNumber(section, "Visible") || StoredText(section, "FontName") ||
                StoredNumber(section, "HelpTips"))
        << section;
  EXPECT_EQ(StoredNumber("Resource", "ResourceYellow"), 40);
  EXPECT_EQ(StoredNumber("Alarm", "Interval"), 1);
}

// The Page key cannot be created: General and Launch are stored, Page and
// the sections after it are not, the box says so, and OK still closes.
TEST_F(SetupTest, AFailingSaveShowsTheErrorLeavesTheRestAndOkStillCloses) {
  for (const char* section : {"General", "Launch"}) {
    registry::Handle key = registry::kNoHandle;
    ASSERT_EQ(registry::CreateKey(DefineKey, section, registry::Access::AllAccess, &key), registry::kSuccess);
    registry::CloseKey(key);
  }
  const registry::Handle define = DefineKey;
  ASSERT_EQ(registry::OpenKey(ProductKey, "Define", registry::Access::Read, &DefineKey), registry::kSuccess);
  const int height = bar_->height();

  auto dialog = Open();
  Settings.Page.ButtonNum = 15;  // what a page-count change would store
  dialog->cmdRenewal->click();
  EXPECT_EQ(messages_, std::vector<QString>{kRegistryFailure});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(bar_->height(), height);  // nothing re-applied

  dialog->cmdOk->click();
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_FALSE(dialog->isVisible());
  registry::CloseKey(DefineKey);
  DefineKey = define;

  EXPECT_EQ(StoredText("General", "FontName"), Settings.General.FontName);
  EXPECT_EQ(StoredNumber("Launch", "ButtonStyle"), 0);
  EXPECT_FALSE(StoredNumber("Page", "ButtonNum"));
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));
}

}  // namespace
