/*
 * Keeps the table in step with the key tree: writes go through StoreAll, which saves first, then
 * updates the table, then signals.
 */
#include "settings/entry_store.h"

namespace vesk {

EntryStore::EntryStore(const KeyTree& tree, QObject* parent) : QObject(parent), tree_(tree) {}

registry::Code EntryStore::Load() {
  EntryTable table;
  const registry::Code code = LoadLauncherEntries(tree_, table);
  Replace(std::move(table));
  return code;
}

registry::Code EntryStore::Store(int n, const LauncherEntry& value) {
  EntryTable next = table_;
  next[static_cast<std::size_t>(n)] = value;
  return StoreAll(next, {n});
}

registry::Code EntryStore::StoreAll(const EntryTable& next, const std::vector<int>& order) {
  if (const registry::Code code = SaveLauncherEntries(tree_, next, order)) return code;
  // Only the entries named in `order` are taken over; other differences in `next` were not saved.
  for (int n : order) table_[static_cast<std::size_t>(n)] = next[static_cast<std::size_t>(n)];
  // A second loop, so that a slot called for the first entry already sees them all updated.
  for (int n : order) emit changed(n);
  return registry::kSuccess;
}

void EntryStore::Replace(EntryTable table) {
  table_ = std::move(table);
  emit reloaded();
}

}  // namespace vesk
