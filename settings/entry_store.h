// The launcher entries: the one copy of the 150 entries, read from the key
// tree and stored back through this object only. Every store is one
// transaction whose result is returned; what the tree did not take, the
// table does not hold either.
#pragma once

#include <QObject>
#include <vector>

#include "platform/registry/registry.h"
#include "settings/key_tree.h"
#include "settings/launcher_entries.h"

namespace vesk {

class EntryStore : public QObject {
  Q_OBJECT

 public:
  // Reads and stores through `tree`, which its owner keeps for as long as
  // the store lives.
  explicit EntryStore(const KeyTree& tree, QObject* parent = nullptr);

  const KeyTree& tree() const { return tree_; }

  const EntryTable& table() const { return table_; }
  // Entry n, 1..150.
  const LauncherEntry& entry(int n) const { return table_[static_cast<std::size_t>(n)]; }

  // Reads all 150 entries in one read of the tree (LoadLauncherEntries).
  registry::Code Load();
  // Stores entry n as `value` in one transaction; the table holds it once
  // it is stored, and changed(n) tells so.
  registry::Code Store(int n, const LauncherEntry& value);
  // Stores the entries `order` names, as `next` holds them, in that order
  // and in one transaction: all of them or none. The table then holds them.
  registry::Code StoreAll(const EntryTable& next, const std::vector<int>& order);
  // What a load read.
  void Replace(EntryTable table);

 signals:
  void reloaded();
  // Entry n was stored.
  void changed(int n);

 private:
  const KeyTree& tree_;
  EntryTable table_;
};

}  // namespace vesk
