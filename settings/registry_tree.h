// The program's key tree: opening it at start-up, the version stamp, and one
// loader and one saver per section of the settings record.
#pragma once

#include "platform/registry/registry.h"
#include "settings/launcher_entries.h"
#include "settings/setup_sources.h"
#include "settings/version.h"

namespace vesk {

inline constexpr const char* kVendorKey = "BRINNA'S OFFICE";

// Opened once at start-up and kept for the life of the process; a handle that
// could not be opened stays 0, so every use of it fails.
inline registry::Handle ProductKey = registry::kNoHandle;
inline registry::Handle DefineKey = registry::kNoHandle;
inline registry::Handle AppKey = registry::kNoHandle;
inline registry::Handle ResumeKey = registry::kNoHandle;

// Opens HKEY_CURRENT_USER\Software\BRINNA'S OFFICE\Vesk and keeps the four
// handles. *firstStart tells that the entry key was new, so the caller must
// write the 150 empty entries before anything is loaded.
registry::Code OpenRegistryTree(bool* firstStart);
// Closes the four handles (for tests and for a process that opens the tree again).
void CloseRegistryTree();
// Writes the machine-wide Version value.
registry::Code StampVersion();

// Each loader sets its section's defaults, then reads what is stored.
registry::Code LoadDateSettings();
registry::Code LoadExitSettings();
registry::Code LoadLaunchSettings();
registry::Code LoadMemorySettings();
registry::Code LoadPageSettings();
registry::Code LoadResourceSettings();
registry::Code LoadTimeSettings();
registry::Code LoadAlarmSettings();
registry::Code LoadGeneralSettings();
registry::Code LoadResumeState();

// Each saver writes its section from the dialog's values and puts every value
// written into the record.
registry::Code SaveDateSettings(const SetupSources& sources);
registry::Code SaveExitSettings(const SetupSources& sources);
registry::Code SaveLaunchSettings(const SetupSources& sources);
registry::Code SaveMemorySettings(const SetupSources& sources);
registry::Code SavePageSettings(const SetupSources& sources);
registry::Code SaveResourceSettings(const SetupSources& sources);
registry::Code SaveTimeSettings(const SetupSources& sources);
// Sets an interval box that is empty or holds 0 to "1" first, as the dialog
// then shows.
registry::Code SaveAlarmSettings(SetupSources& sources);
registry::Code SaveGeneralSettings(const SetupSources& sources);
// Writes the four Resume values from the record, in one transaction.
registry::Code SaveResumeState();

// Runs the nine savers in the dialog's order and stops at the first failure,
// in one transaction: the sections before the failure are written, and when
// that transaction cannot be committed the record keeps what it held.
registry::Code SaveAllSettings(SetupSources& sources);

// The loading step: every section and the entries, in the order the entry
// loader needs (Page, General and Launch before the entries), in one read of
// the tree.
void LoadAllSettings(const EntryLoadHooks& hooks);

}  // namespace vesk
