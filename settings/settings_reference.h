// The README's "Settings reference" table, as far as the settings table
// describes it: the header and one row per value of the sections under
// Define. The rows that follow them in the README (the launcher entries and
// Resume) are written by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// The header, its rule and the rows, each line ending in a line break.
std::string SettingsReferenceRows();

// The lines of `readme` that SettingsReferenceRows() stands for: from the
// header "| Key | Value | …" to the last row of a section of the table.
// Nothing when the README has no such header.
std::optional<std::string> ReadmeSettingsRows(std::string_view readme);

// `readme` with those lines made anew from the table.
std::optional<std::string> WithSettingsReference(std::string_view readme);

}  // namespace vesk
