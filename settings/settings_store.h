// The program's settings: the one copy of the settings record, read from the
// key tree and stored back through this object only. Every store is one
// transaction whose result is returned; what the tree did not take, the
// record does not hold either.
#pragma once

#include <QObject>
#include <string>

#include "platform/registry/registry.h"
#include "settings/key_tree.h"
#include "settings/settings.h"
#include "settings/settings_input.h"

namespace vesk {

class SettingsStore : public QObject {
  Q_OBJECT

 public:
  // Every section at its default until the first load. Reads and stores
  // through `tree`, which its owner keeps for as long as the store lives;
  // the default sounds are files of `programFolder`.
  SettingsStore(const KeyTree& tree, std::string programFolder, QObject* parent = nullptr);

  const KeyTree& tree() const { return tree_; }
  const std::string& programFolder() const { return programFolder_; }

  const SettingsRecord& record() const { return record_; }
  // True once the tree has been read; until then nothing may be stored over
  // what the tree holds.
  bool loaded() const { return loaded_; }

  // Reads every section in one read of the tree, each from its defaults.
  registry::Code Load();
  // The settings dialog's store (SaveAllSettings) in one transaction. Tells
  // saved() when every section was stored; refuses with kAccessDenied, and
  // stores nothing, while the tree has not been read.
  registry::Code Save(SettingsInput& input);
  // What a load read: the record becomes `record`, and loaded() true.
  void Replace(SettingsRecord record);
  // The main timer found no resource probe: the resource panels are off
  // until the next load, and nothing is stored.
  void HideResourcePanels();

 signals:
  // The record was read again (or replaced).
  void reloaded();
  // The settings dialog stored every section; `before` is the record as it
  // was, so that the bar can tell what it must redo.
  void saved(const SettingsRecord& before);

 private:
  const KeyTree& tree_;
  const std::string programFolder_;
  SettingsRecord record_;
  bool loaded_ = false;
};

}  // namespace vesk
