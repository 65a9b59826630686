// The program's key tree: opening it at start-up, the version stamp, and one
// loader and one saver per section of the settings record, each going
// through its section's values in the settings table's order.
#pragma once

#include <string_view>

#include "platform/registry/registry.h"
#include "settings/key_tree.h"
#include "settings/settings.h"
#include "settings/settings_input.h"
#include "settings/version.h"

namespace vesk {

inline constexpr const char* kVendorKey = "BRINNA'S OFFICE";

// Opens HKEY_CURRENT_USER\Software\BRINNA'S OFFICE\Vesk into `tree`, which
// lets go of what it held; keys that are missing are made together, in one
// transaction. A key that could not be opened stays 0 in the tree, so every
// use of it fails. *firstStart tells that the entry key holds no entries yet
// (it is new, or a first start was cut short), so the caller must write the
// 150 empty entries before anything is loaded.
registry::Code OpenRegistryTree(KeyTree& tree, bool* firstStart);
// Writes the machine-wide Version value.
registry::Code StampVersion();

// Each loader sets its section's defaults, then reads what is stored. A
// value that cannot be read keeps its default, and so does a 16-bit field
// whose stored number does not fit (the debug log tells "Page.ButtonNum:
// 70000"); the loader returns the code of the last such value, or 0. The
// default sounds are files of `programFolder`.
registry::Code LoadDateSettings(const KeyTree& tree, DateSettings& date);
registry::Code LoadExitSettings(const KeyTree& tree, ExitSettings& exit);
registry::Code LoadLaunchSettings(const KeyTree& tree, LaunchSettings& launch);
registry::Code LoadMemorySettings(const KeyTree& tree, MemorySettings& memory);
registry::Code LoadPageSettings(const KeyTree& tree, PageSettings& page);
registry::Code LoadResourceSettings(const KeyTree& tree, ResourceSettings& resource);
registry::Code LoadTimeSettings(const KeyTree& tree, std::string_view programFolder, TimeSettings& time);
registry::Code LoadAlarmSettings(const KeyTree& tree, std::string_view programFolder, AlarmSettings& alarm);
registry::Code LoadGeneralSettings(const KeyTree& tree, GeneralSettings& general);
registry::Code LoadResumeState(const KeyTree& tree, ResumeSettings& resume);
// Every section, in the order the loading step reads them (Page, General and
// Launch first), in one read of the tree. Returns the last failure, or 0.
registry::Code LoadAllSections(const KeyTree& tree, std::string_view programFolder, SettingsRecord& record);

// Each saver writes its section's values from the dialog's input and puts
// every value written into the section. A number given as a box's text is
// read from it; a box that holds no number is refused (kInvalidData) and
// the rest of the section is still written. A box that the table raises
// (Alarm.Interval) and that is empty or holds 0 is set in `input` to the
// lowest limit first, as the dialog then shows. Returns the code of the
// last value that was not written, or 0.
registry::Code SaveDateSettings(const KeyTree& tree, SettingsInput& input, DateSettings& date);
registry::Code SaveExitSettings(const KeyTree& tree, SettingsInput& input, ExitSettings& exit);
registry::Code SaveLaunchSettings(const KeyTree& tree, SettingsInput& input, LaunchSettings& launch);
registry::Code SaveMemorySettings(const KeyTree& tree, SettingsInput& input, MemorySettings& memory);
registry::Code SavePageSettings(const KeyTree& tree, SettingsInput& input, PageSettings& page);
registry::Code SaveResourceSettings(const KeyTree& tree, SettingsInput& input, ResourceSettings& resource);
registry::Code SaveTimeSettings(const KeyTree& tree, SettingsInput& input, TimeSettings& time);
registry::Code SaveAlarmSettings(const KeyTree& tree, SettingsInput& input, AlarmSettings& alarm);
registry::Code SaveGeneralSettings(const KeyTree& tree, SettingsInput& input, GeneralSettings& general);
// Writes the four Resume values in one transaction: all of them or none.
registry::Code SaveResumeState(const KeyTree& tree, const ResumeSettings& resume);

// Runs the nine savers in the dialog's order and stops at the first failure,
// in one transaction: the sections before the failure are written. The
// record takes what was written once the transaction is committed; a
// transaction that cannot begin writes nothing and fails at once.
registry::Code SaveAllSettings(const KeyTree& tree, SettingsInput& input, SettingsRecord& record);

}  // namespace vesk
