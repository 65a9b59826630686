#include "settings/launcher_entries.h"

#include <cmath>
#include <cstdio>

#include "settings/debug_log.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using registry::Code;
using registry::kSuccess;

// n / 150 * scale, rounded half to even.
int Progress(int entry, int scale) {
  return static_cast<int>(std::nearbyint(static_cast<double>(entry) / kEntryCount * scale));
}

void LogFailure(const char* label, int entry, Code code) {
  debug_log::AppendLine(std::string(label) + std::to_string(entry) + "," + std::to_string(code));
}

// The field becomes the text, or empty with a log line when it cannot be read.
void LoadEntryText(registry::Handle key, const char* name, const char* label, int entry, std::string* field) {
  field->clear();
  if (Code code = ReadText(key, name, field)) LogFailure(label, entry, code);
}

}  // namespace

std::string EntryKeyName(int entry) {
  char name[8];
  std::snprintf(name, sizeof name, "%03d", entry);
  return name;
}

Code LoadLauncherEntries(const EntryLoadHooks& hooks) {
  if (Settings.Launch.IconTransparent == 0 && hooks.setCanvasToBackColor) hooks.setCanvasToBackColor();
  registry::ReadBatch batch(AppKey);
  Code result = kSuccess;
  for (int n = 1; n <= kEntryCount; ++n) {
    if (hooks.setProgress) hooks.setProgress(Progress(n, 90));
    registry::Handle key = registry::kNoHandle;
    if (Code code = registry::OpenKey(AppKey, EntryKeyName(n), registry::Access::Read, &key)) result = code;
    LauncherEntry& entry = LauncherEntries[n];

    entry.Title.clear();
    if (Code code = ReadText(key, "Title", &entry.Title)) {
      LogFailure("Title:", n, code);
      if (code == registry::kInvalidParameter) {
        if (Code retry = ReadText(key, "Title", &entry.Title)) LogFailure("Title(Retry):", n, retry);
      }
    }
    LoadEntryText(key, "Command", "Command:", n, &entry.Command);
    LoadEntryText(key, "Path", "Path:", n, &entry.Path);
    LoadEntryText(key, "IconFileName", "IconFileName:", n, &entry.IconFileName);

    std::int32_t index = 0;
    Code code = ReadNumber(key, "IconIndex", &index);
    if (!code && (index < INT16_MIN || index > INT16_MAX)) code = registry::kInvalidData;
    entry.IconIndex = code ? 0 : static_cast<std::int16_t>(index);
    if (code) LogFailure("IconIndex:", n, code);

    registry::CloseKey(key);
    if (Settings.Page.PageChangeAccelerate == 1 && hooks.loadEntryIcon) hooks.loadEntryIcon(n);
    if (hooks.processEvents) hooks.processEvents();
  }
  return result;
}

Code SaveLauncherEntry(int entry) {
  // One transaction for the entry; what was written before a failure stays.
  registry::WriteBatch batch(AppKey);
  registry::Handle key = registry::kNoHandle;
  if (Code code = registry::CreateKey(AppKey, EntryKeyName(entry), registry::Access::AllAccess, &key)) return code;
  const LauncherEntry& e = LauncherEntries[entry];
  Code code = registry::SetText(key, "Title", e.Title);
  if (!code) code = registry::SetText(key, "Command", e.Command);
  if (!code) code = registry::SetText(key, "Path", e.Path);
  if (!code) code = registry::SetText(key, "IconFileName", e.IconFileName);
  if (!code) code = registry::SetNumber(key, "IconIndex", e.IconIndex);
  registry::CloseKey(key);
  return batch.Finish(code);
}

bool InitialiseEntries(const std::function<void(int percent)>& setProgress,
                       const std::function<void()>& processEvents) {
  registry::WriteBatch batch(AppKey);
  bool anyFailed = false;
  for (int n = 1; n <= kEntryCount; ++n) {
    if (SaveLauncherEntry(n) != kSuccess) anyFailed = true;
    if (setProgress) setProgress(Progress(n, 100));
    if (processEvents) processEvents();
  }
  return batch.Finish(kSuccess) == kSuccess && !anyFailed;
}

}  // namespace vesk
