// The settings record: one part per section of the key tree, one field per
// stored value, named as the value, all made from the settings table
// (settings_table.def): record.Page.ButtonNum holds Define\Page's
// ButtonNum. Filled by the section loaders; the settings store
// (settings_store.h) holds the program's one copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings_table.h"

namespace vesk {

// struct PageSettings { std::int16_t ButtonNum; … }, and so on for each
// section; every field is 0 or empty until the defaults are put in.
#define VESK_SECTION(section) struct section##Settings {
#define VESK_VALUE(section, name, type, ...) StoredType<ValueType::type> name{};
#define VESK_VALUES(section, name, type, count, ...) std::array<StoredType<ValueType::type>, (count) + 1> name{};
#define VESK_END_SECTION(section) };
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

struct SettingsRecord {
#define VESK_SECTION(section) section##Settings section;
#define VESK_VALUE(...)
#define VESK_VALUES(...)
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION
};

// The forms' font of the panels, buttons and dialogs, and the default of
// General.FontName. Linux has no font of this name: the programs map it to an
// installed Japanese font.
inline constexpr const char* kFormFont = setting::General::FontName.details.text;

// The font sizes, in points, that the settings dialog offers: its font
// chooser lists up to 72 and its arrows step from 3 to 30. A stored size
// outside them, or no number at all, would make the text unreadable.
inline constexpr double kSmallestFontSize = setting::General::FontSize.details.limits->lowest;
inline constexpr double kLargestFontSize = setting::General::FontSize.details.limits->highest;

// What the bar carries from one run to the next, stored when it closes. It
// is no part of the settings record: while the bar runs, the bar owns its
// position and its alarm, and no reload of the settings replaces them.
struct ResumeSettings {
  std::int32_t X = 0;  // twips
  std::int32_t Y = 0;  // twips
  std::int16_t AlarmEnabled = 0;
  std::string AlarmTime;  // "HH:MM"
};

// The compiled help in the program's folder, the help file of both programs.
inline constexpr char kHelpFileName[] = "Vesk.qch";

// The values each loader puts into its section before reading the store:
// the table's defaults. The default sounds are files of `programFolder`,
// the folder of the program file.
DateSettings DefaultDateSettings();
ExitSettings DefaultExitSettings();
LaunchSettings DefaultLaunchSettings();
MemorySettings DefaultMemorySettings();
PageSettings DefaultPageSettings();
ResourceSettings DefaultResourceSettings();
TimeSettings DefaultTimeSettings(std::string_view programFolder);
AlarmSettings DefaultAlarmSettings(std::string_view programFolder);
GeneralSettings DefaultGeneralSettings();
ResumeSettings DefaultResumeSettings();
// Every section at its default, as before anything is read.
SettingsRecord DefaultSettings(std::string_view programFolder);

}  // namespace vesk
