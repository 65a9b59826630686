// The program's key tree: opening it at start-up, the version stamp, and one
// loader and one saver per section of the settings record, each going
// through its section's values in the settings table's order.
#pragma once

#include "platform/registry/registry.h"
#include "settings/settings.h"
#include "settings/settings_input.h"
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

// Each saver writes its section's values from the dialog's input and puts
// every value written into the section. A number given as a box's text is
// read from it; a box that holds no number is refused (kInvalidData) and
// the rest of the section is still written. A box that the table raises
// (Alarm.Interval) and that is empty or holds 0 is set in `input` to the
// lowest limit first, as the dialog then shows. Returns the code of the
// last value that was not written, or 0.
registry::Code SaveDateSettings(SettingsInput& input, DateSettings& date);
registry::Code SaveExitSettings(SettingsInput& input, ExitSettings& exit);
registry::Code SaveLaunchSettings(SettingsInput& input, LaunchSettings& launch);
registry::Code SaveMemorySettings(SettingsInput& input, MemorySettings& memory);
registry::Code SavePageSettings(SettingsInput& input, PageSettings& page);
registry::Code SaveResourceSettings(SettingsInput& input, ResourceSettings& resource);
registry::Code SaveTimeSettings(SettingsInput& input, TimeSettings& time);
registry::Code SaveAlarmSettings(SettingsInput& input, AlarmSettings& alarm);
registry::Code SaveGeneralSettings(SettingsInput& input, GeneralSettings& general);
// Writes the four Resume values in one transaction: all of them or none.
registry::Code SaveResumeState(const ResumeSettings& resume);

// Runs the nine savers in the dialog's order and stops at the first failure,
// in one transaction: the sections before the failure are written. The
// record takes what was written once the transaction is committed; a
// transaction that cannot begin writes nothing and fails at once.
registry::Code SaveAllSettings(SettingsInput& input, SettingsRecord& record);

}  // namespace vesk
