#include "settings/registry_tree.h"

#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "settings/debug_log.h"
#include "settings/section_values.h"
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

Code LoadValue(Handle key, std::string_view section, const std::string& name, Field field) {
  return std::visit(
      Overloaded{
          [&](std::string* text) { return ReadText(key, name, text); },
          [&](std::int32_t* number) { return ReadNumber(key, name, number); },
          [&](std::int16_t* number) {
            std::int32_t stored = 0;
            if (Code code = ReadNumber(key, name, &stored)) return code;
            if (stored < std::numeric_limits<std::int16_t>::min() ||
                stored > std::numeric_limits<std::int16_t>::max()) {
              // A hand edit out of range keeps the default instead of wrapping.
              debug_log::AppendLine(std::string(section) + "." + name + ":" + std::to_string(stored));
              return registry::kInvalidData;
            }
            *number = static_cast<std::int16_t>(stored);
            return kSuccess;
          },
      },
      field);
}

// Reads the section's values in the table's order from its key; returns the
// code of the last one that could not be read, or 0.
template <typename Section>
Code LoadSection(Section& section) {
  using Traits = SectionTraits<Section>;
  Handle key = registry::kNoHandle;
  if (Code code = registry::OpenKey(DefineKey, Traits::name, Access::Read, &key)) return code;
  Code last = kSuccess;
  for (const auto& value : Traits::values())
    if (Code code = LoadValue(key, Traits::name, value.name(), value.FieldIn(section))) last = code;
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

}  // namespace

namespace {

// Opens the four keys and what leads to them, making what is missing when
// `create` is set; the handles reached stay open.
Code OpenTreeKeys(bool create) {
  auto step = [create](Handle parent, const char* name, Handle* key) {
    return create ? registry::CreateKey(parent, name, Access::AllAccess, key)
                  : registry::OpenKey(parent, name, Access::AllAccess, key);
  };
  Handle software = registry::kNoHandle;
  Handle vendor = registry::kNoHandle;
  // Created, not only opened: a tree restored from a file that names only
  // its root has no Software key.
  Code code = step(registry::HKEY_CURRENT_USER, "Software", &software);
  if (!code) code = step(software, kVendorKey, &vendor);
  if (!code) code = step(vendor, "Vesk", &ProductKey);
  if (!code) code = step(ProductKey, "Define", &DefineKey);
  if (!code) code = step(ProductKey, "Resume", &ResumeKey);
  if (!code) code = step(DefineKey, "App", &AppKey);
  registry::CloseKey(vendor);
  registry::CloseKey(software);
  return code;
}

}  // namespace

Code OpenRegistryTree(bool* firstStart) {
  *firstStart = false;
  // Opening what exists writes nothing, so a busy store does not hold a
  // normal start up; only a missing key needs the write lock.
  Code code = OpenTreeKeys(false);
  if (code == registry::kFileNotFound) {
    CloseRegistryTree();
    code = registry::Transact(registry::HKEY_CURRENT_USER, [] { return OpenTreeKeys(true); });
    // Nothing was made: the handles would name keys that are not there.
    if (code) CloseRegistryTree();
  }
  if (code) return code;
  // The entries are written in one transaction after the key: an entry key
  // without entries is a first start that did not finish.
  std::string entry;
  *firstStart = registry::EnumKey(AppKey, 0, &entry) == registry::kNoMoreItems;
  return kSuccess;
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
  return registry::Transact(registry::HKEY_LOCAL_MACHINE, [] {
    Handle software = registry::kNoHandle;
    Handle vendor = registry::kNoHandle;
    Handle product = registry::kNoHandle;
    Code code = registry::CreateKey(registry::HKEY_LOCAL_MACHINE, "Software", Access::AllAccess, &software);
    if (!code) code = registry::CreateKey(software, kVendorKey, Access::AllAccess, &vendor);
    if (!code) code = registry::CreateKey(vendor, "Vesk", Access::AllAccess, &product);
    if (!code) code = registry::SetText(product, "Version", kVersion);
    for (Handle key : {product, vendor, software}) registry::CloseKey(key);
    return code;
  });
}

Code LoadDateSettings(DateSettings& date) {
  date = DefaultDateSettings();
  return LoadSection(date);
}

Code LoadExitSettings(ExitSettings& exit) {
  exit = DefaultExitSettings();
  return LoadSection(exit);
}

Code LoadLaunchSettings(LaunchSettings& launch) {
  launch = DefaultLaunchSettings();
  return LoadSection(launch);
}

Code LoadMemorySettings(MemorySettings& memory) {
  memory = DefaultMemorySettings();
  return LoadSection(memory);
}

Code LoadPageSettings(PageSettings& page) {
  page = DefaultPageSettings();
  return LoadSection(page);
}

Code LoadResourceSettings(ResourceSettings& resource) {
  resource = DefaultResourceSettings();
  return LoadSection(resource);
}

Code LoadTimeSettings(TimeSettings& time) {
  time = DefaultTimeSettings();
  return LoadSection(time);
}

Code LoadAlarmSettings(AlarmSettings& alarm) {
  alarm = DefaultAlarmSettings();
  return LoadSection(alarm);
}

Code LoadGeneralSettings(GeneralSettings& general) {
  general = DefaultGeneralSettings();
  return LoadSection(general);
}

Code LoadResumeState(ResumeSettings& resume) {
  resume = DefaultResumeSettings();
  const std::pair<const char*, Field> values[] = {
      {"X", &resume.X}, {"Y", &resume.Y}, {"AlarmEnabled", &resume.AlarmEnabled}, {"AlarmTime", &resume.AlarmTime}};
  Code last = kSuccess;
  for (const auto& [name, field] : values)
    if (Code code = LoadValue(ResumeKey, "Resume", name, field)) last = code;
  return last;
}

Code LoadAllSections(SettingsRecord& record) {
  registry::ReadBatch batch(registry::HKEY_CURRENT_USER);
  Code last = kSuccess;
  for (Code code : {LoadPageSettings(record.Page), LoadGeneralSettings(record.General),
                    LoadLaunchSettings(record.Launch), LoadResourceSettings(record.Resource),
                    LoadMemorySettings(record.Memory), LoadDateSettings(record.Date), LoadTimeSettings(record.Time),
                    LoadAlarmSettings(record.Alarm), LoadExitSettings(record.Exit)})
    if (code) last = code;
  return last;
}

Code SaveDateSettings(const SetupSources& s, DateSettings& date) {
  return SaveSection("Date", {{"Visible", s.chkDatePnl, &date.Visible}, {"Mode", s.PendingDateMode, &date.Mode}});
}

Code SaveExitSettings(const SetupSources& s, ExitSettings& exit) {
  return SaveSection("Exit", {{"Visible", s.chkExitPnl, &exit.Visible}});
}

Code SaveLaunchSettings(const SetupSources& s, LaunchSettings& launch) {
  return SaveSection("Launch", {{"HelpTips", s.chkTips[0], &launch.HelpTips},
                                {"ButtonStyle", OptionIndex(s.optLaunchButton), &launch.ButtonStyle},
                                {"IconTransparent", s.optIconTransparent[0] ? 0 : 1, &launch.IconTransparent}});
}

Code SaveMemorySettings(const SetupSources& s, MemorySettings& memory) {
  return SaveSection("Memory", {{"Visible", s.chkMemoryPnl, &memory.Visible},
                                {"Mode", s.PendingMemoryMode, &memory.Mode},
                                {"Type", OptionIndex(s.optMemoryType), &memory.Type}});
}

Code SavePageSettings(const SetupSources& s, PageSettings& page) {
  std::vector<SavedValue> values = {{"ButtonNum", s.sldButtonNum, &page.ButtonNum},
                                    {"PageChangeAccelerate", s.chkPageChangeAccelerate, &page.PageChangeAccelerate}};
  for (int n = 1; n <= kPageCount; ++n)
    values.push_back({"Title" + std::to_string(n), s.PendingPageTitle[n], &page.Title[n]});
  values.push_back({"HelpTips", s.chkTips[1], &page.HelpTips});
  values.push_back({"ButtonStyle", OptionIndex(s.optPageButton), &page.ButtonStyle});
  return SaveSection("Page", values);
}

Code SaveResourceSettings(const SetupSources& s, ResourceSettings& resource) {
  return SaveSection("Resource", {{"Visible", s.chkResourcePnl, &resource.Visible},
                                  {"Mode", s.PendingResourceMode, &resource.Mode},
                                  {"ResourceYellow", BoxNumber(s.txtResourceColor[1]), &resource.ResourceYellow},
                                  {"ResourceRed", BoxNumber(s.txtResourceColor[2]), &resource.ResourceRed}});
}

Code SaveTimeSettings(const SetupSources& s, TimeSettings& time) {
  return SaveSection("Time", {{"Visible", s.chkTimePnl, &time.Visible},
                              {"Mode", s.PendingTimeMode, &time.Mode},
                              {"TimeSignal", s.chkTimeSignal, &time.TimeSignal},
                              {"TimeSignalWavFileName", s.txtTimeSignalWav, &time.TimeSignalWavFileName}});
}

Code SaveAlarmSettings(SetupSources& s, AlarmSettings& alarm) {
  // The engine needs at least one second between two sounds.
  std::int16_t interval = 0;
  if (TrimBlanks(s.txtAlarmInterval).empty() || (ParseInt16(s.txtAlarmInterval, &interval) && interval == 0))
    s.txtAlarmInterval = "1";
  return SaveSection("Alarm", {{"Visible", s.chkAlarmPnl, &alarm.Visible},
                               {"Mode", s.PendingAlarmMode, &alarm.Mode},
                               {"Interval", BoxNumber(s.txtAlarmInterval), &alarm.Interval},
                               {"AlarmWavFileName", s.txtAlarmWav, &alarm.AlarmWavFileName}});
}

Code SaveGeneralSettings(const SetupSources& s, GeneralSettings& general) {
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

Code SaveResumeState(const ResumeSettings& resume) {
  return registry::Transact(ResumeKey, [&] {
    Code code = registry::SetNumber(ResumeKey, "X", resume.X);
    if (!code) code = registry::SetNumber(ResumeKey, "Y", resume.Y);
    if (!code) code = registry::SetNumber(ResumeKey, "AlarmEnabled", resume.AlarmEnabled);
    if (!code) code = registry::SetText(ResumeKey, "AlarmTime", resume.AlarmTime);
    return code;
  });
}

Code SaveAllSettings(SetupSources& sources, SettingsRecord& record) {
  // The savers write into a copy, which becomes the record once committed.
  SettingsRecord saved = record;
  registry::WriteBatch batch(DefineKey);
  if (const Code begun = batch.status()) return begun;
  Code code = SaveGeneralSettings(sources, saved.General);
  if (!code) code = SaveLaunchSettings(sources, saved.Launch);
  if (!code) code = SavePageSettings(sources, saved.Page);
  if (!code) code = SaveResourceSettings(sources, saved.Resource);
  if (!code) code = SaveMemorySettings(sources, saved.Memory);
  if (!code) code = SaveDateSettings(sources, saved.Date);
  if (!code) code = SaveTimeSettings(sources, saved.Time);
  if (!code) code = SaveAlarmSettings(sources, saved.Alarm);
  if (!code) code = SaveExitSettings(sources, saved.Exit);
  if (const Code committed = batch.Commit()) return code ? code : committed;
  record = std::move(saved);
  return code;
}

}  // namespace vesk
