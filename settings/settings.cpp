/*
 * Builds each section's defaults from the settings table through SectionDefaults, and the whole
 * record from those. Only Time and Alarm are given the program's folder; a compile-time check over
 * the same table guards the other sections. The Resume defaults are written out by hand.
 */
#include "settings/settings.h"

#include "settings/section_values.h"

namespace vesk {
namespace {

// Only the sections whose defaults are given the program's folder may name
// a file in it.
#define VESK_SECTION(section) constexpr bool section##NamesProgramFiles = false
// Each value adds one term to the section's constant: two values give `false || a || b`, and a
// section without values stays false.
#define VESK_VALUE(section, name, ...) || setting::section::name.details.inProgramFolder
#define VESK_VALUES VESK_VALUE
#define VESK_END_SECTION(section) ;
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION
// These sections get an empty folder below, so a default naming a program file would lose its
// path. Sections are listed by hand: a new one without a folder must be added here.
static_assert(!DateNamesProgramFiles && !ExitNamesProgramFiles && !LaunchNamesProgramFiles &&
              !MemoryNamesProgramFiles && !PageNamesProgramFiles && !ResourceNamesProgramFiles &&
              !GeneralNamesProgramFiles);

}  // namespace

DateSettings DefaultDateSettings() { return SectionDefaults<DateSettings>({}); }

ExitSettings DefaultExitSettings() { return SectionDefaults<ExitSettings>({}); }

LaunchSettings DefaultLaunchSettings() { return SectionDefaults<LaunchSettings>({}); }

MemorySettings DefaultMemorySettings() { return SectionDefaults<MemorySettings>({}); }

PageSettings DefaultPageSettings() { return SectionDefaults<PageSettings>({}); }

ResourceSettings DefaultResourceSettings() { return SectionDefaults<ResourceSettings>({}); }

TimeSettings DefaultTimeSettings(std::string_view programFolder) {
  return SectionDefaults<TimeSettings>(programFolder);
}

AlarmSettings DefaultAlarmSettings(std::string_view programFolder) {
  return SectionDefaults<AlarmSettings>(programFolder);
}

GeneralSettings DefaultGeneralSettings() { return SectionDefaults<GeneralSettings>({}); }

// LoadResumeState starts from these, so a value it cannot read keeps the one given here.
ResumeSettings DefaultResumeSettings() { return {.X = 0, .Y = 0, .AlarmEnabled = 0, .AlarmTime = "00:00"}; }

SettingsRecord DefaultSettings(std::string_view programFolder) {
  // Designated initialisers must follow the order in which SettingsRecord declares its members;
  // reordering them there means reordering this list.
  return {.Page = DefaultPageSettings(),
          .Launch = DefaultLaunchSettings(),
          .General = DefaultGeneralSettings(),
          .Resource = DefaultResourceSettings(),
          .Memory = DefaultMemorySettings(),
          .Date = DefaultDateSettings(),
          .Time = DefaultTimeSettings(programFolder),
          .Alarm = DefaultAlarmSettings(programFolder),
          .Exit = DefaultExitSettings()};
}

}  // namespace vesk
