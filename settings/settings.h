// The settings record: one sub-record per section of the key tree, one field
// per stored value, named as the value. Filled by the section loaders; the
// settings store (settings_store.h) holds the program's one copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vesk {

struct DateSettings {
  std::int16_t Visible = 0;
  std::int16_t Mode = 0;  // 0 weekday in English, 1 in Japanese
};

struct ExitSettings {
  std::int16_t Visible = 0;
};

struct LaunchSettings {
  std::int16_t HelpTips = 0;
  std::int16_t ButtonStyle = 0;  // 0 flat, 1 3D, 2 active
  std::int16_t IconTransparent = 0;
};

struct MemorySettings {
  std::int16_t Visible = 0;
  std::int16_t Mode = 0;  // 0 sizes, 1 percentages
  std::int16_t Type = 0;  // 0 physical, 1 paging file, 2 both
};

inline constexpr int kPageCount = 15;

struct PageSettings {
  std::int16_t ButtonNum = 0;
  std::int16_t PageChangeAccelerate = 0;
  std::array<std::string, kPageCount + 1> Title;  // indexed by page 1..15
  std::int16_t HelpTips = 0;
  std::int16_t ButtonStyle = 0;
};

struct ResourceSettings {
  std::int16_t Visible = 0;
  std::int16_t Mode = 0;  // 0 one panel, 1 GDI and USER
  std::int16_t ResourceYellow = 0;
  std::int16_t ResourceRed = 0;
};

struct TimeSettings {
  std::int16_t Visible = 0;
  std::int16_t Mode = 0;  // 0 12-hour, 1 24-hour
  std::int16_t TimeSignal = 0;
  std::string TimeSignalWavFileName;
};

struct AlarmSettings {
  std::int16_t Visible = 0;
  std::int16_t Mode = 0;  // 0 once, 1 repeatedly
  std::int16_t Interval = 0;
  std::string AlarmWavFileName;
};

// The design's font of the panels, buttons and dialogs, and the default of
// General.FontName. Linux has no font of this name: the programs map it to an
// installed Japanese font.
inline constexpr const char* kDesignFont = "ＭＳ Ｐゴシック";

// The font sizes, in points, that the settings dialog offers: its font
// chooser lists up to 72 and its arrows step from 3 to 30. A stored size
// outside them, or no number at all, would make the text unreadable.
inline constexpr double kSmallestFontSize = 1;
inline constexpr double kLargestFontSize = 72;

struct GeneralSettings {
  std::string FontName;
  std::string FontSize;  // points, kept as text
  std::int16_t FontBold = 0;
  std::int16_t FontItalic = 0;
  std::int16_t Font3D = 0;
  std::int32_t FontColor = 0;  // 0x00BBGGRR
  std::int32_t BackColor = 0;  // 0x00BBGGRR
  std::string BackImage;
  std::int16_t DisplayTop = 0;
};

// What the bar carries from one run to the next, stored when it closes. It
// is no part of the settings record: while the bar runs, the bar owns its
// position and its alarm, and no reload of the settings replaces them.
struct ResumeSettings {
  std::int32_t X = 0;  // twips
  std::int32_t Y = 0;  // twips
  std::int16_t AlarmEnabled = 0;
  std::string AlarmTime;  // "HH:MM"
};

struct SettingsRecord {
  DateSettings Date;
  ExitSettings Exit;
  LaunchSettings Launch;
  MemorySettings Memory;
  PageSettings Page;
  ResourceSettings Resource;
  TimeSettings Time;
  AlarmSettings Alarm;
  GeneralSettings General;
};

// The folder of the program file, set at start-up; the default sound files
// live there.
inline std::string AppFolder;
// The compiled help in AppFolder, the help file of both programs.
inline constexpr char kHelpFileName[] = "Vesk.qch";

// The values each loader puts into its section before reading the store.
DateSettings DefaultDateSettings();
ExitSettings DefaultExitSettings();
LaunchSettings DefaultLaunchSettings();
MemorySettings DefaultMemorySettings();
PageSettings DefaultPageSettings();
ResourceSettings DefaultResourceSettings();
TimeSettings DefaultTimeSettings();
AlarmSettings DefaultAlarmSettings();
GeneralSettings DefaultGeneralSettings();
ResumeSettings DefaultResumeSettings();
// Every section at its default, as before anything is read.
SettingsRecord DefaultSettings();

}  // namespace vesk
