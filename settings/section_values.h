// The settings table's values of each section with the record fields they
// fill: what the defaults and the section loaders go through, value by
// value, in the table's order. Used inside settings/ only.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_table.h"

namespace vesk {

// A field of the record.
using Field = std::variant<std::int16_t*, std::int32_t*, std::string*>;

// One stored value of a section: Title3 is the description of the titles
// with index 3.
template <typename Section>
struct SectionValue {
  const ValueDescription* description;
  int index;  // 0, or 1 … count of a value that the table repeats
  Field (*field)(Section&, int index);

  std::string name() const { return ValueName(*description, index); }
  Field FieldIn(Section& section) const { return field(section, index); }
};

// SectionTraits<PageSettings>: the section's key and its values.
template <typename Section>
struct SectionTraits;

#define VESK_SECTION(section)                                            \
  template <>                                                            \
  struct SectionTraits<section##Settings> {                              \
    static constexpr const char* name = #section;                        \
    static const std::vector<SectionValue<section##Settings>>& values(); \
  };
#define VESK_VALUE(...)
#define VESK_VALUES(...)
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

// The default of a value, with AppFolder for a file of the program's folder.
std::int32_t DefaultNumber(const ValueDescription& value);
std::string DefaultText(const ValueDescription& value);

// The section with every value at its default.
template <typename Section>
Section SectionDefaults() {
  Section section{};
  for (const auto& value : SectionTraits<Section>::values())
    std::visit(
        [&](auto* field) {
          if constexpr (std::is_same_v<decltype(field), std::string*>) {
            *field = DefaultText(*value.description);
          } else {
            *field = static_cast<std::remove_pointer_t<decltype(field)>>(DefaultNumber(*value.description));
          }
        },
        value.FieldIn(section));
  return section;
}

}  // namespace vesk
