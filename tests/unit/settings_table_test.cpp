// The settings table: the README's settings reference says what the table
// says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_reference.h"
#include "settings/settings_table.h"

namespace {

using namespace vesk;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `from` that `to` lacks, each after `mark`.
std::string Lacking(const std::vector<std::string>& from, const std::vector<std::string>& to, const char* mark) {
  std::string lacking;
  for (const std::string& line : from)
    if (std::find(to.begin(), to.end(), line) == to.end()) lacking += std::string(mark) + line + "\n";
  return lacking;
}

TEST(SettingsTable, TheReadmeSettingsReferenceIsTheTables) {
  const auto readme = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
  const std::string text = FileText(readme);
  ASSERT_FALSE(text.empty()) << readme;
  const auto rows = ReadmeSettingsRows(text);
  ASSERT_TRUE(rows) << "README.md has no settings reference table";
  const std::string table = SettingsReferenceRows();
  EXPECT_TRUE(*rows == table) << "README.md's settings reference is not what settings/settings_table.def says "
                                 "(or not in its order). Write it anew with: ninja -C build settings_reference\n"
                              << Lacking(Lines(*rows), Lines(table), "- README.md: ")
                              << Lacking(Lines(table), Lines(*rows), "+ the table: ");
}

// Only the rows of the table's sections are made anew; the hand-written
// rows after them and the text around the table stay.
TEST(SettingsTable, TheReferenceRowsReplaceOnlyTheTablesRows) {
  const std::string before = "# Title\n\ntext\n\n";
  const std::string after =
      "| `Define\\App\\001` … `150` | `Title` | text | \"\" | the entry's name |\n"
      "| | `Command` | text | \"\" | the command line it starts |\n"
      "\nMore text.\n";
  const std::string stale =
      "| Key | Value | Type | Default | Meaning |\n|---|---|---|---|---|\n"
      "| `Define\\Page` | `ButtonNum` | number | 7 | old words |\n"
      "| | `Gone` | number | 0 | a value no more |\n"
      "| `Define\\Exit` | `Visible` | number | 1 | Exit button shown |\n";
  const auto rewritten = WithSettingsReference(before + stale + after);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(*rewritten, before + SettingsReferenceRows() + after);
  EXPECT_EQ(ReadmeSettingsRows(*rewritten), SettingsReferenceRows());
  EXPECT_FALSE(WithSettingsReference("no table here\n"));
}

TEST(SettingsTable, RowsTellEachValueOnce) {
  const std::string rows = SettingsReferenceRows();
  EXPECT_NE(rows.find("| `Define\\Page` | `ButtonNum` | number | 9 | page buttons shown: 3, 6, 9, 12 or 15 |\n"),
            std::string::npos);
  EXPECT_NE(rows.find("| | `Title1` … `Title15` | text | \"\" |"), std::string::npos);
  EXPECT_NE(rows.find("| | `BackColor` | number | 12632256 (`0xC0C0C0`, silver) |"), std::string::npos);
  EXPECT_NE(rows.find("| | `AlarmWavFileName` | text | `ALARM.WAV` in the program folder |"), std::string::npos);
  // One row per value, two for the header.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), static_cast<long>(std::size(kSettingsTable)) + 2);
}

}  // namespace
