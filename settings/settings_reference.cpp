/*
 * Builds the settings rows of a Markdown table from kSettingsTable and finds the same block in a
 * README to return or replace it. Generation and search share kHeader, SectionKey and the blank
 * first cell that Row writes, so a change to any of these also changes which existing rows RowsIn
 * recognises.
 */
#include "settings/settings_reference.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "settings/settings_table.h"

namespace vesk {
namespace {

constexpr std::string_view kHeader = "| Key | Value | Type | Default | Meaning |\n|---|---|---|---|---|\n";

std::string Code(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string SectionKey(std::string_view section) { return Code("Define\\" + std::string(section)); }

// A count of 0 gives the plain name; a count of 3 gives one cell holding the first and last names,
// ending in 1 and 3.
std::string ValueCell(const ValueDescription& value) {
  if (value.count == 0) return Code(value.name);
  return Code(ValueName(value, 1)) + " … " + Code(ValueName(value, value.count));
}

std::string DefaultCell(const ValueDescription& value) {
  const ValueDetails& details = value.details;
  std::string cell;
  if (value.type != ValueType::Text) {
    cell = std::to_string(details.number);
  } else if (details.inProgramFolder) {
    cell = Code(details.text) + " in the program folder";
  } else {
    cell = "\"" + std::string(details.text) + "\"";
  }
  if (std::string_view(details.defaultNote) != "") cell += " " + std::string(details.defaultNote);
  return cell;
}

// An empty cell becomes a single blank, so a row without a key starts with "| |", which RowsIn
// takes as continuing a section.
std::string Row(const std::vector<std::string>& cells) {
  std::string row = "|";
  for (const std::string& cell : cells) row += cell.empty() ? " |" : " " + cell + " |";
  return row + "\n";
}

}  // namespace

std::string SettingsReferenceRows() {
  std::string rows(kHeader);
  std::string_view section;
  for (const ValueDescription* value : kSettingsTable) {
    // Only the first of neighbouring values with the same section shows the key, so the table must
    // keep a section's values together.
    const bool first = value->section != section;
    section = value->section;
    rows += Row({first ? SectionKey(section) : "", ValueCell(*value),
                 value->type == ValueType::Text ? "text" : "number", DefaultCell(*value), value->details.meaning});
  }
  return rows;
}

namespace {

// Where the README's rows of the table begin and end.
std::optional<std::pair<std::size_t, std::size_t>> RowsIn(std::string_view readme) {
  const std::string_view header = kHeader.substr(0, kHeader.find('\n') + 1);
  std::size_t begin = readme.find(header);
  // The header counts only at the start of a line; a match within a line is passed over.
  while (begin != std::string_view::npos && begin != 0 && readme[begin - 1] != '\n')
    begin = readme.find(header, begin + 1);
  if (begin == std::string_view::npos) return std::nullopt;
  std::vector<std::string> keys;
  for (const ValueDescription* value : kSettingsTable) keys.push_back(SectionKey(value->section));
  // The header and its rule, then every row that continues a section of the
  // table or starts one.
  std::size_t end = begin;
  for (int line = 0; end < readme.size(); ++line) {
    // Without a final line break find gives npos, so the minimum picks the last byte: in 100
    // bytes, 99 + 1 = 100 ends the loop.
    const std::size_t next = std::min(readme.find('\n', end), readme.size() - 1) + 1;
    const std::string_view row = readme.substr(end, next - end);
    if (line >= 2) {
      if (!row.starts_with("| ")) break;
      const std::string_view key = row.substr(2, row.find(" |", 1) - 2);
      // A blank key is accepted unread; a key the table lacks ends the block, which leaves the
      // rows after it untouched.
      if (!row.starts_with("| |") && std::find(keys.begin(), keys.end(), key) == keys.end()) break;
    }
    end = next;
  }
  return std::pair{begin, end};
}

}  // namespace

std::optional<std::string> ReadmeSettingsRows(std::string_view readme) {
  const auto rows = RowsIn(readme);
  if (!rows) return std::nullopt;
  return std::string(readme.substr(rows->first, rows->second - rows->first));
}

std::optional<std::string> WithSettingsReference(std::string_view readme) {
  const auto rows = RowsIn(readme);
  if (!rows) return std::nullopt;
  return std::string(readme.substr(0, rows->first)) + SettingsReferenceRows() +
         std::string(readme.substr(rows->second));
}

}  // namespace vesk
