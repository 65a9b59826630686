#include "settings/settings.h"

#include "settings/section_values.h"

namespace vesk {

DateSettings DefaultDateSettings() { return SectionDefaults<DateSettings>(); }

ExitSettings DefaultExitSettings() { return SectionDefaults<ExitSettings>(); }

LaunchSettings DefaultLaunchSettings() { return SectionDefaults<LaunchSettings>(); }

MemorySettings DefaultMemorySettings() { return SectionDefaults<MemorySettings>(); }

PageSettings DefaultPageSettings() { return SectionDefaults<PageSettings>(); }

ResourceSettings DefaultResourceSettings() { return SectionDefaults<ResourceSettings>(); }

TimeSettings DefaultTimeSettings() { return SectionDefaults<TimeSettings>(); }

AlarmSettings DefaultAlarmSettings() { return SectionDefaults<AlarmSettings>(); }

GeneralSettings DefaultGeneralSettings() { return SectionDefaults<GeneralSettings>(); }

ResumeSettings DefaultResumeSettings() { return {.X = 0, .Y = 0, .AlarmEnabled = 0, .AlarmTime = "00:00"}; }

SettingsRecord DefaultSettings() {
  return {.Page = DefaultPageSettings(),
          .Launch = DefaultLaunchSettings(),
          .General = DefaultGeneralSettings(),
          .Resource = DefaultResourceSettings(),
          .Memory = DefaultMemorySettings(),
          .Date = DefaultDateSettings(),
          .Time = DefaultTimeSettings(),
          .Alarm = DefaultAlarmSettings(),
          .Exit = DefaultExitSettings()};
}

}  // namespace vesk
