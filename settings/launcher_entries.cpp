/*
 * Carries the entries between the table and their numbered keys. Loading is tolerant: a bad value
 * is logged, its field emptied, and the loop goes on. Saving is strict: the first error stops it
 * and is handed to the surrounding transaction. InitialiseEntries takes the same path as an
 * ordinary save.
 */
#include "settings/launcher_entries.h"

#include <cstdio>
#include <numeric>

#include "settings/debug_log.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using registry::Code;
using registry::kSuccess;

// Entry 12 failing with code 5 under the label "Path:" gives the line "Path:12,5".
void LogFailure(const char* label, int entry, Code code) {
  AppendToDebugLog(std::string(label) + std::to_string(entry) + "," + std::to_string(code));
}

// The field becomes the text, or empty with a log line when it cannot be read.
void LoadEntryText(registry::Handle key, const char* name, const char* label, int entry, std::string* field) {
  field->clear();
  if (Code code = ReadText(key, name, field)) LogFailure(label, entry, code);
}

}  // namespace

std::string EntryKeyName(int entry) {
  char name[8];
  // Padded to three digits, so that the names sort as text in number order: 7 gives "007", which
  // comes before "010".
  std::snprintf(name, sizeof name, "%03d", entry);
  return name;
}

Code LoadLauncherEntries(const KeyTree& tree, EntryTable& table) {
  // Lives until the function returns, so the reads of all entries fall within it.
  registry::ReadBatch batch(tree.AppKey());
  Code result = kSuccess;
  for (int n = 1; n <= kEntryCount; ++n) {
    registry::Handle key = registry::kNoHandle;
    // A failure does not end the loop. The values are still tried, and a later failure replaces
    // the code kept here.
    if (Code code = registry::OpenKey(tree.AppKey(), EntryKeyName(n), registry::Access::Read, &key)) result = code;
    LauncherEntry& entry = table[n];

    entry.Title.clear();
    if (Code code = ReadText(key, "Title", &entry.Title)) {
      LogFailure("Title:", n, code);
      // Only this code earns the title a second try, so one title can leave two lines in the log.
      if (code == registry::kInvalidParameter) {
        if (Code retry = ReadText(key, "Title", &entry.Title)) LogFailure("Title(Retry):", n, retry);
      }
    }
    LoadEntryText(key, "Command", "Command:", n, &entry.Command);
    LoadEntryText(key, "Path", "Path:", n, &entry.Path);
    LoadEntryText(key, "IconFileName", "IconFileName:", n, &entry.IconFileName);

    std::int32_t index = 0;
    Code code = ReadNumber(key, "IconIndex", &index);
    // The stored number has 32 bits, the field 16: 40000 is refused here, logged as invalid data
    // and loaded as 0 instead of wrapping to a negative index.
    if (!code && (index < INT16_MIN || index > INT16_MAX)) code = registry::kInvalidData;
    entry.IconIndex = code ? 0 : static_cast<std::int16_t>(index);
    if (code) LogFailure("IconIndex:", n, code);

    registry::CloseKey(key);
  }
  return result;
}

Code SaveLauncherEntry(const KeyTree& tree, int entry, const LauncherEntry& e) {
  registry::Handle key = registry::kNoHandle;
  if (Code code = registry::CreateKey(tree.AppKey(), EntryKeyName(entry), registry::Access::AllAccess, &key))
    return code;
  // Each write runs only while the code is still 0, so the first error is the one returned, and
  // the key is closed either way.
  Code code = registry::SetText(key, "Title", e.Title);
  if (!code) code = registry::SetText(key, "Command", e.Command);
  if (!code) code = registry::SetText(key, "Path", e.Path);
  if (!code) code = registry::SetText(key, "IconFileName", e.IconFileName);
  if (!code) code = registry::SetNumber(key, "IconIndex", e.IconIndex);
  registry::CloseKey(key);
  return code;
}

Code SaveLauncherEntries(const KeyTree& tree, const EntryTable& table, const std::vector<int>& order) {
  if (order.empty()) return kSuccess;
  return registry::Transact(tree.AppKey(), [&] {
    for (int n : order)
      if (Code code = SaveLauncherEntry(tree, n, table[static_cast<std::size_t>(n)])) return code;
    return kSuccess;
  });
}

Code InitialiseEntries(const KeyTree& tree) {
  // The numbers run from 1 to 150; slot 0 of the table has no key.
  std::vector<int> all(kEntryCount);
  std::iota(all.begin(), all.end(), 1);
  return SaveLauncherEntries(tree, EntryTable{}, all);
}

}  // namespace vesk
