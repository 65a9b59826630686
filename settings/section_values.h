// The settings table's values of each section with the fields they fill in
// the record and in the dialog's input: what the defaults, the section
// loaders and savers and InputFrom go through, value by value, in the
// table's order. For settings/ and the tests that go through the whole
// table; other code uses the record and the input by their field names.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_input.h"
#include "settings/settings_table.h"

namespace vesk {

// A field of the record, and of the input.
using Field = std::variant<std::int16_t*, std::int32_t*, std::string*>;
using InputField = std::variant<NumberInput*, std::string*>;

// One stored value of a section: Title3 is the description of the titles
// with index 3.
template <typename Section, typename Input>
struct SectionValue {
  const ValueDescription* description;
  int index;  // 0, or 1 … count of a value that the table repeats
  Field (*field)(Section&, int index);
  InputField (*input)(Input&, int index);

  std::string name() const { return ValueName(*description, index); }
  Field FieldIn(Section& section) const { return field(section, index); }
  InputField InputIn(Input& in) const { return input(in, index); }
};

// SectionTraits<PageSettings>: the section's key, its input and its values.
template <typename Section>
struct SectionTraits;

#define VESK_SECTION(section)                                                   \
  template <>                                                                   \
  struct SectionTraits<section##Settings> {                                     \
    static constexpr const char* name = #section;                               \
    using Input = section##Input;                                               \
    static const std::vector<SectionValue<section##Settings, Input>>& values(); \
  };
#define VESK_VALUE(...)
#define VESK_VALUES(...)
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

// Calls f(record.Page, input.Page) and so on for every section, in the
// table's order.
template <typename Record, typename Input, typename F>
void ForEachSection(Record& record, Input& input, F&& f) {
#define VESK_SECTION(section) f(record.section, input.section);
#define VESK_VALUE(...)
#define VESK_VALUES(...)
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION
}

// The default of a value; a file of the program's folder is named in
// `programFolder`.
std::int32_t DefaultNumber(const ValueDescription& value);
std::string DefaultText(const ValueDescription& value, std::string_view programFolder);

// The section with every value at its default.
template <typename Section>
Section SectionDefaults(std::string_view programFolder) {
  Section section{};
  for (const auto& value : SectionTraits<Section>::values())
    std::visit(
        [&](auto* field) {
          if constexpr (std::is_same_v<decltype(field), std::string*>) {
            *field = DefaultText(*value.description, programFolder);
          } else {
            *field = static_cast<std::remove_pointer_t<decltype(field)>>(DefaultNumber(*value.description));
          }
        },
        value.FieldIn(section));
  return section;
}

}  // namespace vesk
