// The 150 launcher entries: the entry record, their keys under Define\App,
// the loader of all of them and the writer of one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "settings/key_tree.h"

namespace vesk {

inline constexpr int kEntryCount = 150;
inline constexpr int kButtonsPerPage = 10;

struct LauncherEntry {
  std::string Title{};
  std::string Command{};
  std::string Path{};
  std::string IconFileName{};
  std::int16_t IconIndex = 0;

  bool operator==(const LauncherEntry&) const = default;
};

// Indexed by entry number 1..150; [0] is unused.
using EntryTable = std::array<LauncherEntry, kEntryCount + 1>;

// (page - 1) * 10 + button + 1, for page 1..15 and button 0..9.
constexpr int EntryNumber(int page, int button) { return (page - 1) * kButtonsPerPage + button + 1; }

// "001" .. "150".
std::string EntryKeyName(int entry);

// Reads all 150 entries into `table` in one read of the tree; returns the
// code of the last entry key that could not be opened, or 0. Single values
// that cannot be read are logged and leave their field empty (or 0).
registry::Code LoadLauncherEntries(const KeyTree& tree, EntryTable& table);
// Writes entry n: the first failing write ends it. Inside a caller's
// transaction it lands with that; on its own, each value lands by itself.
registry::Code SaveLauncherEntry(const KeyTree& tree, int entry, const LauncherEntry& value);
// Writes the entries `order` names, as `table` holds them and in that
// order, in one transaction: all of them land, or none.
registry::Code SaveLauncherEntries(const KeyTree& tree, const EntryTable& table, const std::vector<int>& order);

// The first-start initialisation: all 150 entries written empty, in one
// transaction.
registry::Code InitialiseEntries(const KeyTree& tree);

}  // namespace vesk
