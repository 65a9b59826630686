// The program's key tree: opening it at start-up, the version stamp, and one
// loader and one saver per section of the settings record; the loaders go
// through their section's values in the settings table's order.
#pragma once

#include "platform/registry/registry.h"
#include "settings/setup_sources.h"
#include "settings/settings.h"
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
// handles; keys that are missing are made together, in one transaction.
// *firstStart tells that the entry key holds no entries yet (it is new, or a
// first start was cut short), so the caller must write the 150 empty entries
// before anything is loaded.
registry::Code OpenRegistryTree(bool* firstStart);
// Closes the four handles (for tests and for a process that opens the tree again).
void CloseRegistryTree();
// Writes the machine-wide Version value.
registry::Code StampVersion();

// Each loader sets its section's defaults, then reads what is stored. A
// value that cannot be read keeps its default, and so does a 16-bit field
// whose stored number does not fit (the debug log tells "Page.ButtonNum:
// 70000"); the loader returns the code of the last such value, or 0.
registry::Code LoadDateSettings(DateSettings& date);
registry::Code LoadExitSettings(ExitSettings& exit);
registry::Code LoadLaunchSettings(LaunchSettings& launch);
registry::Code LoadMemorySettings(MemorySettings& memory);
registry::Code LoadPageSettings(PageSettings& page);
registry::Code LoadResourceSettings(ResourceSettings& resource);
registry::Code LoadTimeSettings(TimeSettings& time);
registry::Code LoadAlarmSettings(AlarmSettings& alarm);
registry::Code LoadGeneralSettings(GeneralSettings& general);
registry::Code LoadResumeState(ResumeSettings& resume);
// Every section, in the order the loading step reads them (Page, General and
// Launch first), in one read of the tree. Returns the last failure, or 0.
registry::Code LoadAllSections(SettingsRecord& record);

// Each saver writes its section from the dialog's values and puts every value
// written into the section.
registry::Code SaveDateSettings(const SetupSources& sources, DateSettings& date);
registry::Code SaveExitSettings(const SetupSources& sources, ExitSettings& exit);
registry::Code SaveLaunchSettings(const SetupSources& sources, LaunchSettings& launch);
registry::Code SaveMemorySettings(const SetupSources& sources, MemorySettings& memory);
registry::Code SavePageSettings(const SetupSources& sources, PageSettings& page);
registry::Code SaveResourceSettings(const SetupSources& sources, ResourceSettings& resource);
registry::Code SaveTimeSettings(const SetupSources& sources, TimeSettings& time);
// Sets an interval box that is empty or holds 0 to "1" first, as the dialog
// then shows.
registry::Code SaveAlarmSettings(SetupSources& sources, AlarmSettings& alarm);
registry::Code SaveGeneralSettings(const SetupSources& sources, GeneralSettings& general);
// Writes the four Resume values in one transaction: all of them or none.
registry::Code SaveResumeState(const ResumeSettings& resume);

// Runs the nine savers in the dialog's order and stops at the first failure,
// in one transaction: the sections before the failure are written. The
// record takes what was written once the transaction is committed; a
// transaction that cannot begin writes nothing and fails at once.
registry::Code SaveAllSettings(SetupSources& sources, SettingsRecord& record);

}  // namespace vesk
