/*
 * Holds one settings record that starts at the defaults, is replaced whole by a load and is handed
 * to the savers by a save.
 */
#include "settings/settings_store.h"

#include <utility>

#include "settings/registry_tree.h"

namespace vesk {

// record_ is built from programFolder_, as the parameter is already moved from; programFolder_
// must stay declared before it.
SettingsStore::SettingsStore(const KeyTree& tree, std::string programFolder, QObject* parent)
    : QObject(parent),
      tree_(tree),
      programFolder_(std::move(programFolder)),
      record_(DefaultSettings(programFolder_)) {}

registry::Code SettingsStore::Load() {
  SettingsRecord record;
  const registry::Code code = LoadAllSections(tree_, programFolder_, record);
  Replace(std::move(record));
  return code;
}

registry::Code SettingsStore::Save(SettingsInput& input) {
  if (!loaded_) return registry::kAccessDenied;
  // Copied first, since SaveAllSettings is given record_ itself.
  const SettingsRecord before = record_;
  const registry::Code code = SaveAllSettings(tree_, input, record_);
  if (code == registry::kSuccess) emit saved(before);
  return code;
}

void SettingsStore::Replace(SettingsRecord record) {
  record_ = std::move(record);
  loaded_ = true;
  emit reloaded();
}

void SettingsStore::HideResourcePanels() { record_.Resource.Visible = 0; }

}  // namespace vesk
