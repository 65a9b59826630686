// What the settings dialog hands the savers: the record's shape again, made
// from the settings table, with each field holding what a control holds.
// input.Page.ButtonNum is the number the slider shows; a number may also be
// given as the text of a box (input.Alarm.Interval = "15"), which its saver
// reads as a number, or refuses (kInvalidData) when it holds none.
#pragma once

#include <array>
#include <string>

#include "settings/settings.h"
#include "settings/settings_table.h"

namespace vesk {

#define VESK_SECTION(section) struct section##Input {
#define VESK_VALUE(section, name, type, ...) InputType<ValueType::type> name{};
#define VESK_VALUES(section, name, type, count, ...) std::array<InputType<ValueType::type>, (count) + 1> name{};
#define VESK_END_SECTION(section) };
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION

struct SettingsInput {
#define VESK_SECTION(section) section##Input section;
#define VESK_VALUE(...)
#define VESK_VALUES(...)
#define VESK_END_SECTION(section)
#include "settings/settings_table.def"
#undef VESK_SECTION
#undef VESK_VALUE
#undef VESK_VALUES
#undef VESK_END_SECTION
};

// Every value as `record` holds it: what the savers store when the dialog
// changes nothing.
SettingsInput InputFrom(const SettingsRecord& record);

}  // namespace vesk
