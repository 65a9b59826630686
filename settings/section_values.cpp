/*
 * Turns the settings table into one list per section, pairing each value's description with an
 * accessor into the record and one into the dialog's input. Including the table under the macros
 * below defines a values() for each section. Defaults, loading and saving walk these lists, and so
 * does InputFrom, which fills an input from a record.
 */
#include "settings/section_values.h"

#include "settings/paths.h"

namespace vesk {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A field of the table's value: the field itself, or one of its repeated ones.
template <typename Field>
Field* At(Field& field, int) {
  return &field;
}
// The index is used unshifted: a value repeated 3 times fills elements 1 to 3, so its array needs
// 4 elements and element 0 is not reached through the table.
template <typename Field, std::size_t size>
Field* At(std::array<Field, size>& fields, int index) {
  return &fields[static_cast<std::size_t>(index)];
}

// Keeps the address of `value`, so the description must outlive the list. A count of 0 means a
// single value with index 0; a count of 3 adds entries 1, 2 and 3.
template <typename Section, typename Input>
void Add(std::vector<SectionValue<Section, Input>>& values, const ValueDescription& value,
         Field (*field)(Section&, int), InputField (*input)(Input&, int)) {
  if (value.count == 0) values.push_back({&value, 0, field, input});
  for (int index = 1; index <= value.count; ++index) values.push_back({&value, index, field, input});
}

}  // namespace

// The list is built at the first call and shared by later ones, so references to it stay valid.
#define VESK_SECTION(section)                                                            \
  const std::vector<SectionValue<section##Settings, section##Input>>&                    \
  SectionTraits<section##Settings>::values() {                                           \
    using Section = section##Settings;                                                   \
    using Input = section##Input;                                                        \
    static const std::vector<SectionValue<Section, Input>> values = [] {                 \
      std::vector<SectionValue<Section, Input>> list;
// One name selects the description, the record's field and the input's field, so all three must be
// spelled alike. The lambdas capture nothing, which lets them convert to plain function pointers.
#define VESK_VALUE(section, name, ...)                                                   \
  Add<Section, Input>(                                                                   \
      list, setting::section::name, [](Section& s, int index) -> Field { return At(s.name, index); }, \
      [](Input& in, int index) -> InputField { return At(in.name, index); });
#define VESK_VALUES VESK_VALUE
#define VESK_END_SECTION(section) \
  return list;                    \
  }();                            \
  return values;                  \
  }
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

std::int32_t DefaultNumber(const ValueDescription& value) { return value.details.number; }

std::string DefaultText(const ValueDescription& value, std::string_view programFolder) {
  if (value.details.inProgramFolder) return JoinPath(programFolder, value.details.text);
  return value.details.text;
}

SettingsInput InputFrom(const SettingsRecord& record) {
  // The accessors take a mutable section, so a const record is walked through a copy.
  SettingsRecord copy = record;
  SettingsInput input;
  ForEachSection(copy, input, [](auto& section, auto& in) {
    using Traits = SectionTraits<std::remove_reference_t<decltype(section)>>;
    for (const auto& value : Traits::values()) {
      const Field field = value.FieldIn(section);
      std::visit(Overloaded{
                     [&](std::string* text) { *text = *std::get<std::string*>(field); },
                     [&](NumberInput* number) {
                       // Both widths are stored as a 32-bit number, not as box text, so a saver
                       // given this input unchanged skips the parsing.
                       if (auto* const* small = std::get_if<std::int16_t*>(&field)) *number = std::int32_t{**small};
                       if (auto* const* large = std::get_if<std::int32_t*>(&field)) *number = **large;
                     },
                 },
                 value.InputIn(in));
    }
  });
  return input;
}

}  // namespace vesk
