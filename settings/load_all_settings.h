// The loading step's reading, shared by both programs.
#pragma once

#include "platform/registry/registry.h"
#include "settings/entry_store.h"
#include "settings/settings_store.h"

namespace vesk {

// Every section and the 150 entries in one read of the tree (Page, General
// and Launch before the entries). The stores take what was read once the
// read has ended, so that nothing they announce runs inside it. When the
// tree cannot be read at all, both keep what they hold and the code says why.
registry::Code LoadAllSettings(SettingsStore& settings, EntryStore& entries);

}  // namespace vesk
