#include "settings/registry_tree.h"

#include <limits>
#include <string>
#include <utility>
#include <variant>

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
              AppendToDebugLog(std::string(section) + "." + name + ":" + std::to_string(stored));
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
Code LoadSection(const KeyTree& tree, Section& section) {
  using Traits = SectionTraits<Section>;
  Handle key = registry::kNoHandle;
  if (Code code = registry::OpenKey(tree.DefineKey(), Traits::name, Access::Read, &key)) return code;
  Code last = kSuccess;
  for (const auto& value : Traits::values())
    if (Code code = LoadValue(key, Traits::name, value.name(), value.FieldIn(section))) last = code;
  registry::CloseKey(key);
  return last;
}

// The number a box holds, blanks around it allowed, if it fits the field.
bool BoxNumber(const std::string& text, ValueType type, std::int32_t* number) {
  if (type == ValueType::Int32) return ParseInt32(text, number);
  std::int16_t small = 0;
  if (!ParseInt16(text, &small)) return false;
  *number = small;
  return true;
}

// An empty box, or one that holds 0, stands for the lowest limit.
void RaiseEmptyBox(const ValueDescription& value, std::string& box) {
  std::int32_t number = 0;
  if (TrimBlanks(box).empty() || (BoxNumber(box, value.type, &number) && number == 0))
    box = std::to_string(value.details.limits->lowest);
}

// Writes one value from the input; the field takes what was written.
Code WriteValue(Handle key, const ValueDescription& value, const std::string& name, InputField input,
                Field field) {
  if (auto* const* text = std::get_if<std::string*>(&input)) {
    if (Code code = registry::SetText(key, name, **text)) return code;
    *std::get<std::string*>(field) = **text;
    return kSuccess;
  }
  NumberInput& source = *std::get<NumberInput*>(input);
  std::int32_t number = 0;
  if (auto* box = std::get_if<std::string>(&source)) {
    if (value.details.raiseEmptyBox) RaiseEmptyBox(value, *box);
    if (!BoxNumber(*box, value.type, &number)) return registry::kInvalidData;
  } else {
    number = std::get<std::int32_t>(source);
  }
  if (Code code = registry::SetNumber(key, name, number)) return code;
  std::visit(Overloaded{
                 [&](std::int16_t* stored) { *stored = static_cast<std::int16_t>(number); },
                 [&](std::int32_t* stored) { *stored = number; },
                 [](std::string*) {},
             },
             field);
  return kSuccess;
}

// Writes the section's values in the table's order, each as far as it can.
template <typename Section>
Code SaveSection(const KeyTree& tree, typename SectionTraits<Section>::Input& input, Section& section) {
  using Traits = SectionTraits<Section>;
  Handle key = registry::kNoHandle;
  if (Code code = registry::CreateKey(tree.DefineKey(), Traits::name, Access::AllAccess, &key)) return code;
  Code last = kSuccess;
  for (const auto& value : Traits::values())
    if (Code code = WriteValue(key, *value.description, value.name(), value.InputIn(input), value.FieldIn(section)))
      last = code;
  registry::CloseKey(key);
  return last;
}

}  // namespace

namespace {

// Opens the four keys and what leads to them, making what is missing when
// `create` is set; `tree` takes the keys reached, and 0 for the others.
Code OpenTreeKeys(bool create, KeyTree& tree) {
  auto step = [create](Handle parent, const char* name, Handle* key) {
    return create ? registry::CreateKey(parent, name, Access::AllAccess, key)
                  : registry::OpenKey(parent, name, Access::AllAccess, key);
  };
  Handle software = registry::kNoHandle;
  Handle vendor = registry::kNoHandle;
  Handle product = registry::kNoHandle;
  Handle define = registry::kNoHandle;
  Handle resume = registry::kNoHandle;
  Handle app = registry::kNoHandle;
  // Created, not only opened: a tree restored from a file that names only
  // its root has no Software key.
  Code code = step(registry::HKEY_CURRENT_USER, "Software", &software);
  if (!code) code = step(software, kVendorKey, &vendor);
  if (!code) code = step(vendor, "Vesk", &product);
  if (!code) code = step(product, "Define", &define);
  if (!code) code = step(product, "Resume", &resume);
  if (!code) code = step(define, "App", &app);
  tree = KeyTree(product, define, app, resume);
  registry::CloseKey(vendor);
  registry::CloseKey(software);
  return code;
}

}  // namespace

Code OpenRegistryTree(KeyTree& tree, bool* firstStart) {
  *firstStart = false;
  // Opening what exists writes nothing, so a busy store does not hold a
  // normal start up; only a missing key needs the write lock.
  Code code = OpenTreeKeys(false, tree);
  if (code == registry::kFileNotFound) {
    tree = KeyTree();
    code = registry::Transact(registry::HKEY_CURRENT_USER, [&tree] { return OpenTreeKeys(true, tree); });
    // Nothing was made: the handles would name keys that are not there.
    if (code) tree = KeyTree();
  }
  if (code) return code;
  // The entries are written in one transaction after the key: an entry key
  // without entries is a first start that did not finish.
  std::string entry;
  *firstStart = registry::EnumKey(tree.AppKey(), 0, &entry) == registry::kNoMoreItems;
  return kSuccess;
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

Code LoadDateSettings(const KeyTree& tree, DateSettings& date) {
  date = DefaultDateSettings();
  return LoadSection(tree, date);
}

Code LoadExitSettings(const KeyTree& tree, ExitSettings& exit) {
  exit = DefaultExitSettings();
  return LoadSection(tree, exit);
}

Code LoadLaunchSettings(const KeyTree& tree, LaunchSettings& launch) {
  launch = DefaultLaunchSettings();
  return LoadSection(tree, launch);
}

Code LoadMemorySettings(const KeyTree& tree, MemorySettings& memory) {
  memory = DefaultMemorySettings();
  return LoadSection(tree, memory);
}

Code LoadPageSettings(const KeyTree& tree, PageSettings& page) {
  page = DefaultPageSettings();
  return LoadSection(tree, page);
}

Code LoadResourceSettings(const KeyTree& tree, ResourceSettings& resource) {
  resource = DefaultResourceSettings();
  return LoadSection(tree, resource);
}

Code LoadTimeSettings(const KeyTree& tree, std::string_view programFolder, TimeSettings& time) {
  time = DefaultTimeSettings(programFolder);
  return LoadSection(tree, time);
}

Code LoadAlarmSettings(const KeyTree& tree, std::string_view programFolder, AlarmSettings& alarm) {
  alarm = DefaultAlarmSettings(programFolder);
  return LoadSection(tree, alarm);
}

Code LoadGeneralSettings(const KeyTree& tree, GeneralSettings& general) {
  general = DefaultGeneralSettings();
  return LoadSection(tree, general);
}

Code LoadResumeState(const KeyTree& tree, ResumeSettings& resume) {
  resume = DefaultResumeSettings();
  const std::pair<const char*, Field> values[] = {
      {"X", &resume.X}, {"Y", &resume.Y}, {"AlarmEnabled", &resume.AlarmEnabled}, {"AlarmTime", &resume.AlarmTime}};
  Code last = kSuccess;
  for (const auto& [name, field] : values)
    if (Code code = LoadValue(tree.ResumeKey(), "Resume", name, field)) last = code;
  return last;
}

Code LoadAllSections(const KeyTree& tree, std::string_view programFolder, SettingsRecord& record) {
  registry::ReadBatch batch(registry::HKEY_CURRENT_USER);
  Code last = kSuccess;
  for (Code code : {LoadPageSettings(tree, record.Page), LoadGeneralSettings(tree, record.General),
                    LoadLaunchSettings(tree, record.Launch), LoadResourceSettings(tree, record.Resource),
                    LoadMemorySettings(tree, record.Memory), LoadDateSettings(tree, record.Date),
                    LoadTimeSettings(tree, programFolder, record.Time),
                    LoadAlarmSettings(tree, programFolder, record.Alarm),
                    LoadExitSettings(tree, record.Exit)})
    if (code) last = code;
  return last;
}

Code SaveDateSettings(const KeyTree& tree, SettingsInput& input, DateSettings& date) {
  return SaveSection(tree, input.Date, date);
}

Code SaveExitSettings(const KeyTree& tree, SettingsInput& input, ExitSettings& exit) {
  return SaveSection(tree, input.Exit, exit);
}

Code SaveLaunchSettings(const KeyTree& tree, SettingsInput& input, LaunchSettings& launch) {
  return SaveSection(tree, input.Launch, launch);
}

Code SaveMemorySettings(const KeyTree& tree, SettingsInput& input, MemorySettings& memory) {
  return SaveSection(tree, input.Memory, memory);
}

Code SavePageSettings(const KeyTree& tree, SettingsInput& input, PageSettings& page) {
  return SaveSection(tree, input.Page, page);
}

Code SaveResourceSettings(const KeyTree& tree, SettingsInput& input, ResourceSettings& resource) {
  return SaveSection(tree, input.Resource, resource);
}

Code SaveTimeSettings(const KeyTree& tree, SettingsInput& input, TimeSettings& time) {
  return SaveSection(tree, input.Time, time);
}

Code SaveAlarmSettings(const KeyTree& tree, SettingsInput& input, AlarmSettings& alarm) {
  return SaveSection(tree, input.Alarm, alarm);
}

Code SaveGeneralSettings(const KeyTree& tree, SettingsInput& input, GeneralSettings& general) {
  return SaveSection(tree, input.General, general);
}

Code SaveResumeState(const KeyTree& tree, const ResumeSettings& resume) {
  const Handle key = tree.ResumeKey();
  return registry::Transact(key, [&] {
    Code code = registry::SetNumber(key, "X", resume.X);
    if (!code) code = registry::SetNumber(key, "Y", resume.Y);
    if (!code) code = registry::SetNumber(key, "AlarmEnabled", resume.AlarmEnabled);
    if (!code) code = registry::SetText(key, "AlarmTime", resume.AlarmTime);
    return code;
  });
}

Code SaveAllSettings(const KeyTree& tree, SettingsInput& input, SettingsRecord& record) {
  // The savers write into a copy, which becomes the record once committed.
  SettingsRecord saved = record;
  registry::WriteBatch batch(tree.DefineKey());
  if (const Code begun = batch.status()) return begun;
  Code code = SaveGeneralSettings(tree, input, saved.General);
  if (!code) code = SaveLaunchSettings(tree, input, saved.Launch);
  if (!code) code = SavePageSettings(tree, input, saved.Page);
  if (!code) code = SaveResourceSettings(tree, input, saved.Resource);
  if (!code) code = SaveMemorySettings(tree, input, saved.Memory);
  if (!code) code = SaveDateSettings(tree, input, saved.Date);
  if (!code) code = SaveTimeSettings(tree, input, saved.Time);
  if (!code) code = SaveAlarmSettings(tree, input, saved.Alarm);
  if (!code) code = SaveExitSettings(tree, input, saved.Exit);
  if (const Code committed = batch.Commit()) return code ? code : committed;
  record = std::move(saved);
  return code;
}

}  // namespace vesk
