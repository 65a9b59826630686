// What the settings table (settings_table.def) says of each value, as
// constants: setting::Page::ButtonNum describes the value ButtonNum of
// Define\Page, which fills the record field Page.ButtonNum. kSettingsTable
// lists them all in the table's order.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace vesk {

// The bar's pages; the table stores a title for each.
inline constexpr int kPageCount = 15;

enum class ValueType { Int16, Int32, Text };

struct ValueLimits {
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
};

// What the table says of a value besides its section, name and type (see
// settings_table.def).
struct ValueDetails {
  std::int32_t number = 0;
  const char* text = "";
  bool inProgramFolder = false;
  std::optional<ValueLimits> limits{};
  bool raiseEmptyBox = false;
  const char* defaultNote = "";
  const char* meaning = "";
};

struct ValueDescription {
  const char* section;  // the key under Define, and the record's part
  const char* name;     // the value's name, and the record field's
  ValueType type;
  int count;  // 0: one value; n: the values name1 … name<n> in field[1..n]
  ValueDetails details;
};

// What a control hands the saver of a number: the number itself, or the
// text of a box that should hold one (the saver refuses it when it does not).
using NumberInput = std::variant<std::int32_t, std::string>;

// The record field of each type, and its input (settings_input.h).
template <ValueType type>
using StoredType = std::conditional_t<type == ValueType::Int16, std::int16_t,
                                      std::conditional_t<type == ValueType::Int32, std::int32_t, std::string>>;
template <ValueType type>
using InputType = std::conditional_t<type == ValueType::Text, std::string, NumberInput>;

// The mistakes a line of the table can make that the compiler can tell.
constexpr bool WellFormed(const ValueDescription& value) {
  const ValueDetails& d = value.details;
  const bool number = value.type != ValueType::Text;
  if (number && (std::string_view(d.text) != "" || d.inProgramFolder)) return false;
  if (!number && d.number != 0) return false;
  if (value.type == ValueType::Int16 &&
      (d.number < std::numeric_limits<std::int16_t>::min() || d.number > std::numeric_limits<std::int16_t>::max()))
    return false;
  if (d.limits && d.limits->lowest > d.limits->highest) return false;
  if (d.limits && number && (d.number < d.limits->lowest || d.number > d.limits->highest)) return false;
  if (d.raiseEmptyBox && (!number || !d.limits)) return false;
  return std::string_view(d.meaning) != "" && value.count >= 0;
}

namespace setting {

#define VESK_SECTION(section) namespace section {
#define VESK_VALUE(section, name, type, ...)                                                 \
  inline constexpr ValueDescription name{#section, #name, ValueType::type, 0, {__VA_ARGS__}}; \
  static_assert(WellFormed(name), #section "." #name);
#define VESK_VALUES(section, name, type, count, ...)                                               \
  inline constexpr ValueDescription name{#section, #name, ValueType::type, count, {__VA_ARGS__}}; \
  static_assert(WellFormed(name) && (count) > 0, #section "." #name);
#define VESK_END_SECTION(section) }
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

}  // namespace setting

// Every value of the table, in its order.
inline constexpr const ValueDescription* kSettingsTable[] = {
#define VESK_SECTION(section)
#define VESK_VALUE(section, name, ...) &setting::section::name,
#define VESK_VALUES(section, name, ...) &setting::section::name,
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION
};

// The value names of a description: its name, or name1 … name<count>.
inline std::string ValueName(const ValueDescription& value, int index) {
  return index == 0 ? std::string(value.name) : value.name + std::to_string(index);
}

}  // namespace vesk
