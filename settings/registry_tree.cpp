#include "settings/registry_tree.h"

#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "settings/debug_log.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using registry::Access;
using registry::Code;
using registry::Handle;
using registry::kSuccess;

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A value of the key tree and the record field that mirrors it.
using Field = std::variant<std::int16_t*, std::int32_t*, std::string*>;
struct StoredValue {
  std::string name;
  Field field;
};

// A value to save: a number, a text, or the code of a dialog value that
// could not be taken (a box that holds no number).
struct Refused {
  Code code;
};
using Source = std::variant<std::int32_t, std::string, Refused>;
struct SavedValue {
  std::string name;
  Source source;
  Field field;
};

Code LoadValue(Handle key, std::string_view section, const StoredValue& value) {
  return std::visit(
      Overloaded{
          [&](std::string* text) { return ReadText(key, value.name, text); },
          [&](std::int32_t* number) { return ReadNumber(key, value.name, number); },
          [&](std::int16_t* number) {
            std::int32_t stored = 0;
            if (Code code = ReadNumber(key, value.name, &stored)) return code;
            if (stored < std::numeric_limits<std::int16_t>::min() ||
                stored > std::numeric_limits<std::int16_t>::max()) {
              // A hand edit out of range keeps the default instead of wrapping.
              debug_log::AppendLine(std::string(section) + "." + value.name + ":" + std::to_string(stored));
              return registry::kInvalidData;
            }
            *number = static_cast<std::int16_t>(stored);
            return kSuccess;
          },
      },
      value.field);
}

// Reads `values` in order from `key`; returns the code of the last one that
// could not be read, or 0.
Code LoadValues(Handle key, std::string_view section, const std::vector<StoredValue>& values) {
  Code last = kSuccess;
  for (const auto& value : values)
    if (Code code = LoadValue(key, section, value)) last = code;
  return last;
}

Code LoadSection(const char* section, const std::vector<StoredValue>& values) {
  Handle key = registry::kNoHandle;
  if (Code code = registry::OpenKey(DefineKey, section, Access::Read, &key)) return code;
  const Code last = LoadValues(key, section, values);
  registry::CloseKey(key);
  return last;
}

Code WriteValue(Handle key, const SavedValue& value) {
  if (const auto* refused = std::get_if<Refused>(&value.source)) return refused->code;
  if (const auto* text = std::get_if<std::string>(&value.source)) {
    if (Code code = registry::SetText(key, value.name, *text)) return code;
    *std::get<std::string*>(value.field) = *text;
    return kSuccess;
  }
  const std::int32_t number = std::get<std::int32_t>(value.source);
  if (Code code = registry::SetNumber(key, value.name, number)) return code;
  std::visit(Overloaded{
                 [&](std::int16_t* field) { *field = static_cast<std::int16_t>(number); },
                 [&](std::int32_t* field) { *field = number; },
                 [](std::string*) {},
             },
             value.field);
  return kSuccess;
}

Code SaveSection(const char* section, const std::vector<SavedValue>& values) {
  Handle key = registry::kNoHandle;
  if (Code code = registry::CreateKey(DefineKey, section, Access::AllAccess, &key)) return code;
  Code last = kSuccess;
  for (const auto& value : values)
    if (Code code = WriteValue(key, value)) last = code;
  registry::CloseKey(key);
  return last;
}

// The index of the first selected option button, 0 when none is.
std::int32_t OptionIndex(const std::array<bool, 3>& options) {
  for (std::int32_t i = 0; i < 3; ++i)
    if (options[static_cast<std::size_t>(i)]) return i;
  return 0;
}

// The number a text box holds, or the refusal code when it holds none.
Source BoxNumber(const std::string& text) {
  std::int16_t number = 0;
  if (ParseInt16(text, &number)) return std::int32_t{number};
  return Refused{registry::kInvalidData};
}

std::vector<StoredValue> PageValues(PageSettings& page) {
  std::vector<StoredValue> values = {{"ButtonNum", &page.ButtonNum},
                                     {"PageChangeAccelerate", &page.PageChangeAccelerate}};
  for (int n = 1; n <= kPageCount; ++n) values.push_back({"Title" + std::to_string(n), &page.Title[n]});
  values.push_back({"HelpTips", &page.HelpTips});
  values.push_back({"ButtonStyle", &page.ButtonStyle});
  return values;
}

}  // namespace

Code OpenRegistryTree(bool* firstStart) {
  *firstStart = false;
  Handle software = registry::kNoHandle;
  Handle vendor = registry::kNoHandle;
  std::uint32_t disposition = 0;
  // The keys a first start makes land together, with one sync.
  registry::WriteBatch batch(registry::HKEY_CURRENT_USER);
  // Created, not opened: a tree restored from a file that names only its
  // root has no Software key.
  Code code = registry::CreateKey(registry::HKEY_CURRENT_USER, "Software", Access::AllAccess, &software);
  if (!code) code = registry::CreateKey(software, kVendorKey, Access::AllAccess, &vendor);
  if (!code) code = registry::CreateKey(vendor, "Vesk", Access::AllAccess, &ProductKey);
  if (!code) code = registry::CreateKey(ProductKey, "Define", Access::AllAccess, &DefineKey);
  if (!code) code = registry::CreateKey(ProductKey, "Resume", Access::AllAccess, &ResumeKey);
  if (!code) code = registry::CreateKey(DefineKey, "App", Access::AllAccess, &AppKey, &disposition);
  registry::CloseKey(vendor);
  registry::CloseKey(software);
  if (batch.status() == kSuccess) {
    if (const Code committed = batch.Commit()) {
      // Nothing was made: the handles would name keys that are not there.
      CloseRegistryTree();
      return committed;
    }
  }
  if (!code) *firstStart = disposition == registry::REG_CREATED_NEW_KEY;
  return code;
}

void CloseRegistryTree() {
  for (Handle* key : {&AppKey, &ResumeKey, &DefineKey, &ProductKey}) {
    registry::CloseKey(*key);
    *key = registry::kNoHandle;
  }
}

namespace {

// True when the machine-wide Version holds exactly what StampVersion writes.
bool VersionIsStamped() {
  Handle product = registry::kNoHandle;
  const std::string path = std::string("Software\\") + kVendorKey + "\\Vesk";
  if (registry::OpenKey(registry::HKEY_LOCAL_MACHINE, path, Access::Read, &product) != kSuccess) return false;
  std::uint32_t type = 0;
  char stored[8] = {};
  std::uint32_t size = sizeof stored;
  const Code code = registry::QueryValue(product, "Version", &type, reinterpret_cast<std::uint8_t*>(stored), &size);
  registry::CloseKey(product);
  const std::string_view written(kVersion, std::char_traits<char>::length(kVersion) + 1);  // with its NUL
  return code == kSuccess && type == registry::REG_SZ && std::string_view(stored, size) == written;
}

}  // namespace

Code StampVersion() {
  // The installation makes the machine-wide tree with the version in it,
  // readable by every user and writable by none: writing the same value
  // again would fail at every start of an ordinary user.
  if (VersionIsStamped()) return kSuccess;
  Handle software = registry::kNoHandle;
  Handle vendor = registry::kNoHandle;
  Handle product = registry::kNoHandle;
  registry::WriteBatch batch(registry::HKEY_LOCAL_MACHINE);
  Code code = registry::CreateKey(registry::HKEY_LOCAL_MACHINE, "Software", Access::AllAccess, &software);
  if (!code) code = registry::CreateKey(software, kVendorKey, Access::AllAccess, &vendor);
  if (!code) code = registry::CreateKey(vendor, "Vesk", Access::AllAccess, &product);
  if (!code) code = registry::SetText(product, "Version", kVersion);
  for (Handle key : {product, vendor, software}) registry::CloseKey(key);
  return batch.Finish(code);
}

Code LoadDateSettings() {
  auto& date = Settings.Date = DefaultDateSettings();
  return LoadSection("Date", {{"Visible", &date.Visible}, {"Mode", &date.Mode}});
}

Code LoadExitSettings() {
  auto& exit = Settings.Exit = DefaultExitSettings();
  return LoadSection("Exit", {{"Visible", &exit.Visible}});
}

Code LoadLaunchSettings() {
  auto& launch = Settings.Launch = DefaultLaunchSettings();
  return LoadSection("Launch", {{"HelpTips", &launch.HelpTips},
                                {"ButtonStyle", &launch.ButtonStyle},
                                {"IconTransparent", &launch.IconTransparent}});
}

Code LoadMemorySettings() {
  auto& memory = Settings.Memory = DefaultMemorySettings();
  return LoadSection("Memory", {{"Visible", &memory.Visible}, {"Mode", &memory.Mode}, {"Type", &memory.Type}});
}

Code LoadPageSettings() {
  auto& page = Settings.Page = DefaultPageSettings();
  return LoadSection("Page", PageValues(page));
}

Code LoadResourceSettings() {
  auto& resource = Settings.Resource = DefaultResourceSettings();
  return LoadSection("Resource", {{"Visible", &resource.Visible},
                                  {"Mode", &resource.Mode},
                                  {"ResourceYellow", &resource.ResourceYellow},
                                  {"ResourceRed", &resource.ResourceRed}});
}

Code LoadTimeSettings() {
  auto& time = Settings.Time = DefaultTimeSettings();
  return LoadSection("Time", {{"Visible", &time.Visible},
                              {"Mode", &time.Mode},
                              {"TimeSignal", &time.TimeSignal},
                              {"TimeSignalWavFileName", &time.TimeSignalWavFileName}});
}

Code LoadAlarmSettings() {
  auto& alarm = Settings.Alarm = DefaultAlarmSettings();
  return LoadSection("Alarm", {{"Visible", &alarm.Visible},
                               {"Mode", &alarm.Mode},
                               {"Interval", &alarm.Interval},
                               {"AlarmWavFileName", &alarm.AlarmWavFileName}});
}

Code LoadGeneralSettings() {
  auto& general = Settings.General = DefaultGeneralSettings();
  return LoadSection("General", {{"FontName", &general.FontName},
                                 {"FontSize", &general.FontSize},
                                 {"Font3D", &general.Font3D},
                                 {"FontBold", &general.FontBold},
                                 {"FontItalic", &general.FontItalic},
                                 {"FontColor", &general.FontColor},
                                 {"BackColor", &general.BackColor},
                                 {"BackImage", &general.BackImage},
                                 {"DisplayTop", &general.DisplayTop}});
}

Code LoadResumeState() {
  auto& resume = Settings.Resume = DefaultResumeSettings();
  return LoadValues(ResumeKey, "Resume",
                    {{"X", &resume.X},
                     {"Y", &resume.Y},
                     {"AlarmEnabled", &resume.AlarmEnabled},
                     {"AlarmTime", &resume.AlarmTime}});
}

Code SaveDateSettings(const SetupSources& s) {
  auto& date = Settings.Date;
  return SaveSection("Date", {{"Visible", s.chkDatePnl, &date.Visible}, {"Mode", s.PendingDateMode, &date.Mode}});
}

Code SaveExitSettings(const SetupSources& s) {
  return SaveSection("Exit", {{"Visible", s.chkExitPnl, &Settings.Exit.Visible}});
}

Code SaveLaunchSettings(const SetupSources& s) {
  auto& launch = Settings.Launch;
  return SaveSection("Launch", {{"HelpTips", s.chkTips[0], &launch.HelpTips},
                                {"ButtonStyle", OptionIndex(s.optLaunchButton), &launch.ButtonStyle},
                                {"IconTransparent", s.optIconTransparent[0] ? 0 : 1, &launch.IconTransparent}});
}

Code SaveMemorySettings(const SetupSources& s) {
  auto& memory = Settings.Memory;
  return SaveSection("Memory", {{"Visible", s.chkMemoryPnl, &memory.Visible},
                                {"Mode", s.PendingMemoryMode, &memory.Mode},
                                {"Type", OptionIndex(s.optMemoryType), &memory.Type}});
}

Code SavePageSettings(const SetupSources& s) {
  auto& page = Settings.Page;
  std::vector<SavedValue> values = {{"ButtonNum", s.sldButtonNum, &page.ButtonNum},
                                    {"PageChangeAccelerate", s.chkPageChangeAccelerate, &page.PageChangeAccelerate}};
  for (int n = 1; n <= kPageCount; ++n)
    values.push_back({"Title" + std::to_string(n), s.PendingPageTitle[n], &page.Title[n]});
  values.push_back({"HelpTips", s.chkTips[1], &page.HelpTips});
  values.push_back({"ButtonStyle", OptionIndex(s.optPageButton), &page.ButtonStyle});
  return SaveSection("Page", values);
}

Code SaveResourceSettings(const SetupSources& s) {
  auto& resource = Settings.Resource;
  return SaveSection("Resource", {{"Visible", s.chkResourcePnl, &resource.Visible},
                                  {"Mode", s.PendingResourceMode, &resource.Mode},
                                  {"ResourceYellow", BoxNumber(s.txtResourceColor[1]), &resource.ResourceYellow},
                                  {"ResourceRed", BoxNumber(s.txtResourceColor[2]), &resource.ResourceRed}});
}

Code SaveTimeSettings(const SetupSources& s) {
  auto& time = Settings.Time;
  return SaveSection("Time", {{"Visible", s.chkTimePnl, &time.Visible},
                              {"Mode", s.PendingTimeMode, &time.Mode},
                              {"TimeSignal", s.chkTimeSignal, &time.TimeSignal},
                              {"TimeSignalWavFileName", s.txtTimeSignalWav, &time.TimeSignalWavFileName}});
}

Code SaveAlarmSettings(SetupSources& s) {
  // The engine needs at least one second between two sounds.
  std::int16_t interval = 0;
  if (TrimBlanks(s.txtAlarmInterval).empty() || (ParseInt16(s.txtAlarmInterval, &interval) && interval == 0))
    s.txtAlarmInterval = "1";
  auto& alarm = Settings.Alarm;
  return SaveSection("Alarm", {{"Visible", s.chkAlarmPnl, &alarm.Visible},
                               {"Mode", s.PendingAlarmMode, &alarm.Mode},
                               {"Interval", BoxNumber(s.txtAlarmInterval), &alarm.Interval},
                               {"AlarmWavFileName", s.txtAlarmWav, &alarm.AlarmWavFileName}});
}

Code SaveGeneralSettings(const SetupSources& s) {
  auto& general = Settings.General;
  const bool bold = s.lblFontStyle.find("Bold") != std::string::npos;
  const bool italic = s.lblFontStyle.find("Italic") != std::string::npos;
  return SaveSection("General", {{"FontName", s.lblFontName[1], &general.FontName},
                                 {"FontSize", s.txtFontSize, &general.FontSize},
                                 {"Font3D", s.chk3D, &general.Font3D},
                                 {"FontBold", bold ? 1 : 0, &general.FontBold},
                                 {"FontItalic", italic ? 1 : 0, &general.FontItalic},
                                 {"FontColor", s.lblFontColor[1], &general.FontColor},
                                 {"BackColor", s.lblBackColor[1], &general.BackColor},
                                 {"BackImage", TrimBlanks(s.txtBackImage), &general.BackImage},
                                 {"DisplayTop", s.chkDisplayTop, &general.DisplayTop}});
}

Code SaveResumeState() {
  const auto& resume = Settings.Resume;
  registry::WriteBatch batch(ResumeKey);
  registry::SetNumber(ResumeKey, "X", resume.X);
  registry::SetNumber(ResumeKey, "Y", resume.Y);
  registry::SetNumber(ResumeKey, "AlarmEnabled", resume.AlarmEnabled);
  return batch.Finish(registry::SetText(ResumeKey, "AlarmTime", resume.AlarmTime));
}

Code SaveAllSettings(SetupSources& sources) {
  // What the savers put into the record is only stored once committed.
  const SettingsRecord before = Settings;
  registry::WriteBatch batch(DefineKey);
  Code code = SaveGeneralSettings(sources);
  if (!code) code = SaveLaunchSettings(sources);
  if (!code) code = SavePageSettings(sources);
  if (!code) code = SaveResourceSettings(sources);
  if (!code) code = SaveMemorySettings(sources);
  if (!code) code = SaveDateSettings(sources);
  if (!code) code = SaveTimeSettings(sources);
  if (!code) code = SaveAlarmSettings(sources);
  if (!code) code = SaveExitSettings(sources);
  if (batch.status() != kSuccess) return code;
  if (const Code committed = batch.Commit()) {
    Settings = before;
    return code ? code : committed;
  }
  return code;
}

void LoadAllSettings(const EntryLoadHooks& hooks) {
  registry::ReadBatch batch(registry::HKEY_CURRENT_USER);
  LoadPageSettings();
  LoadGeneralSettings();
  LoadLaunchSettings();
  LoadLauncherEntries(hooks);
  LoadResourceSettings();
  LoadMemorySettings();
  LoadDateSettings();
  LoadTimeSettings();
  LoadAlarmSettings();
  LoadExitSettings();
  LoadResumeState();
  if (hooks.setProgress) hooks.setProgress(100);
}

}  // namespace vesk
