/*
 * Reads into locals inside a batch scope, then moves them into the stores.
 */
#include "settings/load_all_settings.h"

#include "settings/registry_tree.h"

namespace vesk {

registry::Code LoadAllSettings(SettingsStore& settings, EntryStore& entries) {
  SettingsRecord record;
  EntryTable table;
  {
    registry::ReadBatch batch(registry::HKEY_CURRENT_USER);
    if (const registry::Code code = batch.status()) return code;
    // The code is not looked at: a value that fails keeps its default, and loading goes on.
    LoadAllSections(settings.tree(), settings.programFolder(), record);
    LoadLauncherEntries(entries.tree(), table);
  }
  settings.Replace(std::move(record));
  entries.Replace(std::move(table));
  return registry::kSuccess;
}

}  // namespace vesk
