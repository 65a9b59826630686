// A real bar on a private key tree with the settings dialog over it, and the
// helpers the dialog's tests share: reading the key tree, clicking a control
// as the mouse does, answering the colour chooser the dialog opens.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/frm_loading.h"
#include "tests/support/whole_bar.h"
#include "bar/setup/frm_setup.h"
#include "bar/setup/tab_alarm.h"
#include "bar/setup/tab_date.h"
#include "bar/setup/tab_exit.h"
#include "bar/setup/tab_general.h"
#include "bar/setup/tab_icon.h"
#include "bar/setup/tab_memory.h"
#include "bar/setup/tab_page.h"
#include "bar/setup/tab_resource.h"
#include "bar/setup/tab_time.h"
#include "platform/controls/up_down.h"
#include "platform/registry/registry.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/gui/fresh_start.h"
#include "tests/gui/modal.h"
#include "tests/support/temp_dir.h"

namespace setuptest {

using namespace vesk;

class SetupTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> messages_;  // every message box, in order
  std::unique_ptr<frmVesk> bar_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    // A resource panel switched on stays on when the bar's clock ticks.
    for (const char* library : {"libsysmeter16.so", "libsysmeter32.so"})
      std::filesystem::copy_file(std::filesystem::path(VESK_PROGRAM_DIR) / library, store_.dir() / library);
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_.push_back(text); });
    StartBar();
  }
  void TearDown() override {
    bar_.reset();
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  // Starts the bar on what the key tree holds (a first start on an empty one).
  void StartBar() {
    bar_.reset();
    bar_ = testsupport::StartBar(store_.dir());
  }

  // The dialog as the menu opens it, but without a modal loop of its own.
  std::unique_ptr<frmSetup> Open() {
    auto dialog = std::make_unique<frmSetup>(bar_.get(), bar_->settings());
    dialog->show();
    return dialog;
  }

  // A value of Define\<section>, or nothing when it is not stored.
  static std::optional<std::int32_t> StoredNumber(const char* section, const char* name) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (vesk::registry::OpenKey(tree.DefineKey(), section, vesk::registry::Access::Read, &key)) return std::nullopt;
    std::int32_t number = 0;
    const vesk::registry::Code code = ReadNumber(key, name, &number);
    vesk::registry::CloseKey(key);
    if (code) return std::nullopt;
    return number;
  }
  static std::optional<std::string> StoredText(const char* section, const char* name) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (vesk::registry::OpenKey(tree.DefineKey(), section, vesk::registry::Access::Read, &key)) return std::nullopt;
    std::string text;
    const vesk::registry::Code code = ReadText(key, name, &text);
    vesk::registry::CloseKey(key);
    if (code) return std::nullopt;
    return text;
  }
  // Writes values into Define\<section> before the bar starts.
  static void StoreNumber(const char* section, const char* name, std::int32_t number) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    ASSERT_EQ(vesk::registry::CreateKey(tree.DefineKey(), section, vesk::registry::Access::AllAccess, &key), vesk::registry::kSuccess);
    EXPECT_EQ(vesk::registry::SetNumber(key, name, number), vesk::registry::kSuccess);
    vesk::registry::CloseKey(key);
  }
  static void StoreText(const char* section, const char* name, const std::string& text) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    ASSERT_EQ(vesk::registry::CreateKey(tree.DefineKey(), section, vesk::registry::Access::AllAccess, &key), vesk::registry::kSuccess);
    EXPECT_EQ(vesk::registry::SetText(key, name, text), vesk::registry::kSuccess);
    vesk::registry::CloseKey(key);
  }
};

// A left click where a mouse user clicks a check box or option: on its
// indicator, near the left edge (the middle of a wide one is not clickable).
inline void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Typed into a box as an input method commits it, the way Japanese text
// arrives, over what the box held.
inline void Type(QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(box, &commit);
}

// A real click on one of an up-down's two arrows.
inline void ClickArrow(const vesk::controls::UpDown* arrows, bool up) {
  QTest::mouseClick(up ? arrows->upButton() : arrows->downButton(), Qt::LeftButton);
}

// A box's text replaced by keys typed one by one (none: the box emptied).
inline void TypeKeys(QLineEdit* box, const QString& keys) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (keys.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, keys);
}

// A left click on a line of a list box.
inline void ClickLine(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// Clicks `button`, which opens the colour chooser, picks `color` in it and
// closes it with OK or, with `ok` false, with cancel.
inline void ChooseColorWith(QAbstractButton* button, const QColor& color, bool ok = true) {
  testsupport::WithModal([&] { Click(button); },
                         [&](QWidget* modal) {
                           auto* chooser = qobject_cast<QColorDialog*>(modal);
                           ASSERT_NE(chooser, nullptr);
                           chooser->setCurrentColor(color);
                           if (ok) {
                             chooser->accept();
                           } else {
                             chooser->reject();
                           }
                         });
}

// Records the message of every loading screen that comes up.
class LoadingScreenWatcher {
 public:
  LoadingScreenWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget());
      if (screen != current_) {
        current_ = screen;
        if (screen) messages_ << screen->lblMsg->text();
      }
    });
    timer_.start();
  }
  const QStringList& messages() const { return messages_; }

 private:
  QTimer timer_;
  frmLoading* current_ = nullptr;
  QStringList messages_;
};

}  // namespace setuptest
