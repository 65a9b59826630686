// The 150 launcher entries: the table, their keys under Define\App, the
// loader of all of them and the writer of one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/registry/registry.h"

namespace vesk {

inline constexpr int kEntryCount = 150;
inline constexpr int kButtonsPerPage = 10;

struct LauncherEntry {
  std::string Title;
  std::string Command;
  std::string Path;
  std::string IconFileName;
  std::int16_t IconIndex = 0;

  bool operator==(const LauncherEntry&) const = default;
};

// Indexed by entry number 1..150; [0] is unused.
inline std::array<LauncherEntry, kEntryCount + 1> LauncherEntries;

// (page - 1) * 10 + button + 1, for page 1..15 and button 0..9.
constexpr int EntryNumber(int page, int button) { return (page - 1) * kButtonsPerPage + button + 1; }

// "001" .. "150".
std::string EntryKeyName(int entry);

// What the loader reaches outside the store; any hook may be empty.
struct EntryLoadHooks {
  std::function<void(int percent)> setProgress = {};
  // Paints the icon canvas in General.BackColor (icons without transparency).
  std::function<void()> setCanvasToBackColor = {};
  // Renders entry n's icon into the icon list (fast page switching).
  std::function<void(int entry)> loadEntryIcon = {};
  // Lets pending window messages run between two entries.
  std::function<void()> processEvents = {};
};

// Reads all 150 entries; returns the code of the last entry key that could
// not be opened, or 0. Single values that cannot be read are logged.
registry::Code LoadLauncherEntries(const EntryLoadHooks& hooks);
// Writes entry n of the table; the first failing write ends it.
registry::Code SaveLauncherEntry(int entry);

// The first-start initialisation: writes all 150 entries as they are in the
// table (empty at that point). Returns false when any write failed.
bool InitialiseEntries(const std::function<void(int percent)>& setProgress,
                       const std::function<void()>& processEvents);

// The loading step: every section and the entries, in the order the entry
// loader needs (Page, General and Launch before the entries).
void LoadAllSettings(const EntryLoadHooks& hooks);

}  // namespace vesk
