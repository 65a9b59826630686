#include "settings/settings.h"

#include "settings/paths.h"

namespace vesk {

DateSettings DefaultDateSettings() { return {.Visible = 1, .Mode = 0}; }

ExitSettings DefaultExitSettings() { return {.Visible = 1}; }

LaunchSettings DefaultLaunchSettings() { return {.HelpTips = 1, .ButtonStyle = 0, .IconTransparent = 1}; }

MemorySettings DefaultMemorySettings() { return {.Visible = 1, .Mode = 0, .Type = 0}; }

PageSettings DefaultPageSettings() {
  PageSettings page;
  page.ButtonNum = 9;
  page.PageChangeAccelerate = 0;
  page.HelpTips = 1;
  page.ButtonStyle = 0;
  return page;
}

ResourceSettings DefaultResourceSettings() {
  return {.Visible = 0, .Mode = 0, .ResourceYellow = 40, .ResourceRed = 20};
}

TimeSettings DefaultTimeSettings() {
  return {.Visible = 1, .Mode = 0, .TimeSignal = 0, .TimeSignalWavFileName = JoinPath(AppFolder, "TIME.WAV")};
}

AlarmSettings DefaultAlarmSettings() {
  return {.Visible = 0, .Mode = 1, .Interval = 1, .AlarmWavFileName = JoinPath(AppFolder, "ALARM.WAV")};
}

GeneralSettings DefaultGeneralSettings() {
  return {.FontName = kDesignFont,
          .FontSize = "10",
          .FontBold = 0,
          .FontItalic = 0,
          .Font3D = 0,
          .FontColor = 0,
          .BackColor = 0xC0C0C0,
          .BackImage = "",
          .DisplayTop = 0};
}

ResumeSettings DefaultResumeSettings() { return {.X = 0, .Y = 0, .AlarmEnabled = 0, .AlarmTime = "00:00"}; }

SettingsRecord DefaultSettings() {
  return {DefaultDateSettings(),     DefaultExitSettings(), DefaultLaunchSettings(), DefaultMemorySettings(),
          DefaultPageSettings(),     DefaultResourceSettings(), DefaultTimeSettings(), DefaultAlarmSettings(),
          DefaultGeneralSettings()};
}

}  // namespace vesk
