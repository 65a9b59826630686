#include "settings/section_values.h"

#include "settings/paths.h"

namespace vesk {
namespace {

// A field of the table's value: the field itself, or one of its repeated ones.
template <typename Field>
Field* At(Field& field, int) {
  return &field;
}
template <typename Field, std::size_t size>
Field* At(std::array<Field, size>& fields, int index) {
  return &fields[static_cast<std::size_t>(index)];
}

template <typename Section>
void Add(std::vector<SectionValue<Section>>& values, const ValueDescription& value, Field (*field)(Section&, int)) {
  if (value.count == 0) values.push_back({&value, 0, field});
  for (int index = 1; index <= value.count; ++index) values.push_back({&value, index, field});
}

}  // namespace

#define VESK_SECTION(section)                                                                       \
  const std::vector<SectionValue<section##Settings>>& SectionTraits<section##Settings>::values() { \
    using Section = section##Settings;                                                              \
    static const std::vector<SectionValue<Section>> values = [] {                                   \
      std::vector<SectionValue<Section>> list;
#define VESK_VALUE(section, name, ...) \
  Add<Section>(list, setting::section::name, [](Section& s, int index) -> Field { return At(s.name, index); });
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

std::string DefaultText(const ValueDescription& value) {
  if (value.details.inProgramFolder) return JoinPath(AppFolder, value.details.text);
  return value.details.text;
}

}  // namespace vesk
