// What the GUI tests of both programs set up and check alike: the process
// state of a fresh start, the bar as main() starts it, entries an earlier run
// left, the key tree a first start leaves, and pictures to use as icons.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/whole_bar.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "settings/debug_log.h"
#include "settings/entry_store.h"
#include "settings/key_tree.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "settings/value_io.h"

namespace testsupport {

// An empty debug log, as in a process that has just started from appFolder
// (usually the test's private key tree folder), with the shell told what the
// bar tells it at start.
inline void FreshStart(const std::filesystem::path& appFolder) {
  vesk::shell::SetProgramFolder(appFolder.string());
  vesk::shell::SetFailureLog([](const std::string& line) { vesk::AppendToDebugLog(line); });
  vesk::ClearDebugLog();
}

// The bar as main() starts it from programFolder on the current key tree,
// shown; ending the process calls endProcess instead.
inline std::unique_ptr<vesk::frmVesk> StartBar(const std::filesystem::path& programFolder,
                                               std::function<void()> endProcess = [] {}) {
  auto bar = std::make_unique<vesk::frmVesk>(programFolder.string());
  bar->EndProcess = std::move(endProcess);
  bar->Form_Load();
  bar->show();
  return bar;
}

// The programs' key tree as they open it, for a test to read and write it
// beside them; made when it is missing.
inline vesk::KeyTree OpenTree() {
  vesk::KeyTree tree;
  bool firstStart = false;
  EXPECT_EQ(vesk::OpenRegistryTree(tree, &firstStart), vesk::registry::kSuccess);
  return tree;
}

// Changes what the store holds in memory, as a load of other values would;
// nothing is stored.
inline void ChangeSettings(vesk::SettingsStore& store, const std::function<void(vesk::SettingsRecord&)>& change) {
  vesk::SettingsRecord record = store.record();
  change(record);
  store.Replace(std::move(record));
}

// Entries, and one number of the Page settings, written before a program
// starts, as an earlier run left them.
inline void StoreEntries(const std::vector<std::pair<int, vesk::LauncherEntry>>& entries, const char* pageValue,
                         std::int32_t number) {
  const vesk::KeyTree tree = OpenTree();
  vesk::InitialiseEntries(tree);
  vesk::EntryStore store(tree);
  for (const auto& [n, entry] : entries) ASSERT_EQ(store.Store(n, entry), vesk::registry::kSuccess);
  vesk::registry::Handle page = vesk::registry::kNoHandle;
  vesk::registry::CreateKey(tree.DefineKey(), "Page", vesk::registry::Access::AllAccess, &page);
  vesk::registry::SetNumber(page, pageValue, number);
  vesk::registry::CloseKey(page);
}

// The key tree a first start leaves: all 150 entry keys, and the
// machine-wide tree stamped with the programs' version.
inline void ExpectFirstStartTree() {
  const vesk::KeyTree tree = OpenTree();
  int entryKeys = 0;
  std::string name;
  while (vesk::registry::EnumKey(tree.AppKey(), static_cast<std::uint32_t>(entryKeys), &name) == vesk::registry::kSuccess)
    ++entryKeys;
  EXPECT_EQ(entryKeys, 150);
  vesk::registry::Handle machine = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\BRINNA'S OFFICE\\Vesk", vesk::registry::Access::Read,
                              &machine),
            vesk::registry::kSuccess);
  std::string version;
  EXPECT_EQ(vesk::ReadText(machine, "Version", &version), vesk::registry::kSuccess);
  EXPECT_EQ(version, "2.10");
  vesk::registry::CloseKey(machine);
}

// A 32×32 picture of one colour in folder, usable as an icon file, and the
// colour a picture shows in its middle.
inline std::string IconFile(const std::filesystem::path& folder, const std::string& name, QColor color) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(color);
  const std::string path = (folder / name).string();
  image.save(QString::fromStdString(path), "PNG");
  return path;
}
inline QRgb CentrePixel(const QPixmap& picture) {
  const QImage image = picture.toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

}  // namespace testsupport
