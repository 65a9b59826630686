// The bar on a private key tree with its message boxes recorded, for the
// tests of the launcher's registration, dialog and tips.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/whole_bar.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/temp_dir.h"

// Entries print field by field in test results.
namespace vesk {

inline void PrintTo(const LauncherEntry& e, std::ostream* out) {
  *out << "{" << e.Title << " | " << e.Command << " | " << e.Path << " | " << e.IconFileName << " | " << e.IconIndex
       << "}";
}

}  // namespace vesk

namespace launcher_fixture {

struct Message {
  QString text;
  QString title;
  vesk::system::MessageIcon icon;
};

class LauncherTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<Message> messages_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    vesk::system::SetMessageBoxHandler([this](const QString& text, const QString& title, vesk::system::MessageIcon icon) {
      messages_.push_back({text, title, icon});
    });
  }
  void TearDown() override {
    vesk::system::SetMessageBoxHandler(nullptr);
  }

  // Starts the bar on an empty key tree, shown.
  std::unique_ptr<vesk::frmVesk> StartBar() {
    auto bar = testsupport::StartBar(store_.dir());
    // The bar places itself once more when first exposed; tests move it after that.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    return bar;
  }

  // Entry n as the key tree holds it.
  static vesk::LauncherEntry StoredEntry(int n) {
    vesk::LauncherEntry entry;
    const vesk::KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    if (vesk::registry::OpenKey(tree.AppKey(), vesk::EntryKeyName(n), vesk::registry::Access::Read, &key)) return entry;
    vesk::ReadText(key, "Title", &entry.Title);
    vesk::ReadText(key, "Command", &entry.Command);
    vesk::ReadText(key, "Path", &entry.Path);
    vesk::ReadText(key, "IconFileName", &entry.IconFileName);
    std::int32_t index = -1;
    vesk::ReadNumber(key, "IconIndex", &index);
    entry.IconIndex = static_cast<std::int16_t>(index);
    vesk::registry::CloseKey(key);
    return entry;
  }

  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const Message& m : messages_) texts.push_back(m.text);
    return texts;
  }
};

}  // namespace launcher_fixture
