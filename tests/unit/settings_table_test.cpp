// The settings table: every value it describes is loaded, defaulted and
// saved through a real key tree, and the README's settings reference says
// what the table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "settings/debug_log.h"
#include "settings/registry_tree.h"
#include "settings/section_values.h"
#include "settings/settings.h"
#include "settings/settings_input.h"
#include "settings/settings_reference.h"
#include "settings/settings_table.h"
#include "settings/value_io.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

// A file that cannot be opened gives an empty string rather than an error, so the caller has to
// check for emptiness. Binary mode keeps the line endings exactly as they are on disk.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A newline at the very end of the text adds no empty last line, so two texts that differ only
// there give equal lists.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `from` that `to` lacks, each after `mark`.
std::string Lacking(const std::vector<std::string>& from, const std::vector<std::string>& to, const char* mark) {
  std::string lacking;
  // Lines are looked up anywhere in `to`, so position is ignored. Two texts with the same lines in
  // a different order give nothing here.
  for (const std::string& line : from)
    if (std::find(to.begin(), to.end(), line) == to.end()) lacking += std::string(mark) + line + "\n";
  return lacking;
}

TEST(SettingsTable, TheReadmeSettingsReferenceIsTheTables) {
  // Three steps up from this source file: tests/unit, then tests, then the root that holds
  // README.md.
  const auto readme = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
  const std::string text = FileText(readme);
  ASSERT_FALSE(text.empty()) << readme;
  const auto rows = ReadmeSettingsRows(text);
  ASSERT_TRUE(rows) << "README.md has no settings reference table";
  const std::string table = SettingsReferenceRows();
  // The texts are compared inside EXPECT_TRUE so that a failure prints just the lines that differ,
  // not both whole tables. If only the order is wrong, both lists come out empty and the message's
  // "not in its order" is the clue.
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
  // The stale block holds a wrong default (7 where the table has 9), a row for a value that is
  // gone, and a second section. All of it, header included, has to be replaced, while the
  // `Define\App\001` rows that follow directly have to survive.
  const std::string stale =
      "| Key | Value | Type | Default | Meaning |\n|---|---|---|---|---|\n"
      "| `Define\\Page` | `ButtonNum` | number | 7 | old words |\n"
      "| | `Gone` | number | 0 | a value no more |\n"
      "| `Define\\Exit` | `Visible` | number | 1 | Exit button shown |\n";
  const auto rewritten = WithSettingsReference(before + stale + after);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(*rewritten, before + SettingsReferenceRows() + after);
  EXPECT_EQ(ReadmeSettingsRows(*rewritten), SettingsReferenceRows());
  // Text without a reference table gives no result, rather than the text unchanged.
  EXPECT_FALSE(WithSettingsReference("no table here\n"));
}

TEST(SettingsTable, RowsTellEachValueOnce) {
  const std::string rows = SettingsReferenceRows();
  // These rows are spelled out by hand, so a change in the row format shows up here even when the
  // README was regenerated to match. An empty first cell stands for the same section as the row
  // above.
  EXPECT_NE(rows.find("| `Define\\Page` | `ButtonNum` | number | 9 | page buttons shown: 3, 6, 9, 12 or 15 |\n"),
            std::string::npos);
  EXPECT_NE(rows.find("| | `Title1` … `Title15` | text | \"\" |"), std::string::npos);
  EXPECT_NE(rows.find("| | `BackColor` | number | 12632256 (`0xC0C0C0`, silver) |"), std::string::npos);
  EXPECT_NE(rows.find("| | `AlarmWavFileName` | text | `ALARM.WAV` in the program folder |"), std::string::npos);
  // One row per value, two for the header.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), static_cast<long>(std::size(kSettingsTable)) + 2);
}

// The registry is declared before the tree, so it is constructed first and destroyed last, and
// outlives the tree opened in it.
class SettingsTableStore : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  KeyTree tree_;

  void SetUp() override {
    // The test later expects an empty log, so whatever earlier tests wrote has to go first.
    ClearDebugLog();
    bool firstStart = false;
    ASSERT_EQ(OpenRegistryTree(tree_, &firstStart), vesk::registry::kSuccess);
  }

  // Every stored value of the table by its "Section.Name".
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> stored;
    for (const ValueDescription* value : kSettingsTable) {
      vesk::registry::Handle key = vesk::registry::kNoHandle;
      // A section whose key does not open adds no entries, and there is no handle to close.
      if (vesk::registry::OpenKey(tree_.DefineKey(), value->section, vesk::registry::Access::Read, &key)) continue;
      // A count of 0 means one unnumbered value, so the loop runs once with index 0. A count of 15
      // runs from 1 to 15.
      for (int index = value->count ? 1 : 0; index <= value->count; ++index) {
        const std::string name = ValueName(*value, index);
        std::string text;
        std::int32_t number = 0;
        // A value that cannot be read is left out of the map, so a comparison shows it as a
        // missing entry and not as an empty text or 0.
        if (value->type == ValueType::Text ? ReadText(key, name, &text) == vesk::registry::kSuccess
                                           : ReadNumber(key, name, &number) == vesk::registry::kSuccess)
          stored[std::string(value->section) + "." + name] =
              value->type == ValueType::Text ? text : std::to_string(number);
      }
      vesk::registry::CloseKey(key);
    }
    return stored;
  }
};

// What a field of the record holds, as text.
std::string Shown(const Field& field) {
  return std::visit(
      [](auto* value) {
        // The branch has to be chosen at compile time, because std::to_string does not accept a
        // string.
        if constexpr (std::is_same_v<decltype(value), std::string*>) {
          return *value;
        } else {
          return std::to_string(*value);
        }
      },
      field);
}

// Every value of the record by its "Section.Name".
std::map<std::string, std::string> Fields(SettingsRecord record) {
  // The record is a copy because the walk hands out pointers to its fields. The input is there
  // only because ForEachSection walks a record and an input side by side.
  std::map<std::string, std::string> fields;
  SettingsInput unused;
  ForEachSection(record, unused, [&](auto& section, auto&) {
    using Traits = SectionTraits<std::remove_reference_t<decltype(section)>>;
    for (const auto& value : Traits::values())
      fields[std::string(Traits::name) + "." + value.name()] = Shown(value.FieldIn(section));
  });
  return fields;
}

// A value of the table apart from its default, the `round`th one.
std::string Distinct(const ValueDescription& value, int round) {
  // A number is moved by 1000 * round + 7, so it differs from its default even in round 0: a
  // default of 9 gives 16 in round 0 and 3016 in round 3.
  if (value.type == ValueType::Text) return std::string(value.name) + " " + std::to_string(round);
  return std::to_string(value.details.number + 1000 * round + 7);
}

// The stages build on each other: the stored values fill the record, and the input for saving is
// made from that record. Whole maps are compared, so a value that is missing or extra on either
// side fails as well as a wrong one.
TEST_F(SettingsTableStore, EveryValueOfTheTableIsDefaultedLoadedAndSaved) {
  // The defaults, as the table says them.
  std::map<std::string, std::string> defaults;
  for (const ValueDescription* value : kSettingsTable)
    for (int index = value->count ? 1 : 0; index <= value->count; ++index)
      defaults[std::string(value->section) + "." + ValueName(*value, index)] =
          value->type == ValueType::Text ? DefaultText(*value, "/opt/vesk") : std::to_string(value->details.number);
  EXPECT_EQ(Fields(DefaultSettings("/opt/vesk")), defaults);
  // The expected map above gets its texts from DefaultText, so one path is also checked against a
  // literal.
  EXPECT_EQ(Fields(DefaultSettings("/opt/vesk"))["Time.TimeSignalWavFileName"], "/opt/vesk/TIME.WAV");

  // Each value stored by hand is loaded into its field.
  std::map<std::string, std::string> written;
  for (const ValueDescription* value : kSettingsTable) {
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    ASSERT_EQ(vesk::registry::CreateKey(tree_.DefineKey(), value->section, vesk::registry::Access::AllAccess, &key), vesk::registry::kSuccess);
    for (int index = value->count ? 1 : 0; index <= value->count; ++index) {
      const std::string name = ValueName(*value, index);
      const std::string distinct = Distinct(*value, index);
      if (value->type == ValueType::Text) {
        ASSERT_EQ(vesk::registry::SetText(key, name, distinct), vesk::registry::kSuccess);
      } else {
        ASSERT_EQ(vesk::registry::SetNumber(key, name, std::stoi(distinct)), vesk::registry::kSuccess);
      }
      written[std::string(value->section) + "." + name] = distinct;
    }
    vesk::registry::CloseKey(key);
  }
  SettingsRecord record;
  ASSERT_EQ(LoadAllSections(tree_, "/opt/vesk", record), vesk::registry::kSuccess);
  // The record started without the table's defaults being asked for, and each expected text or
  // number is one that was written to the registry by hand.
  EXPECT_EQ(Fields(record), written);
  EXPECT_EQ(DebugLogText(), "");

  // Each value of the input is stored, and the record takes it.
  SettingsInput input = InputFrom(record);
  std::map<std::string, std::string> saved;
  ForEachSection(record, input, [&](auto& section, auto& in) {
    using Traits = SectionTraits<std::remove_reference_t<decltype(section)>>;
    for (const auto& value : Traits::values()) {
      // Adding 20 keeps these values apart from the ones loaded before: with a default of 0, index
      // 3 was loaded as 3007 and is saved as 23007.
      const std::string distinct = Distinct(*value.description, value.index + 20);
      std::visit([&](auto* field) { *field = distinct; }, value.InputIn(in));  // numbers as a box's text
      saved[std::string(Traits::name) + "." + value.name()] = distinct;
    }
  });
  ASSERT_EQ(SaveAllSettings(tree_, input, record), vesk::registry::kSuccess);
  // The keys are read back directly rather than through LoadAllSections, so a mistake shared by
  // loading and saving cannot hide itself.
  EXPECT_EQ(Stored(), saved);
  EXPECT_EQ(Fields(record), saved);
}

}  // namespace
