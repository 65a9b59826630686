// The move utility's rules: the cell hit test with its rounding, the
// geometry of cells and page selectors, and the four operations against a
// real key tree, with the order of their writes.
#include "move/move_logic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "settings/entry_store.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "tests/support/temp_dir.h"

namespace vesk {

// Checks the hit test, cell and selector geometry and operand choice as plain calculations, then
// runs Move, Copy, Exchange and Clear on entries stored in a key tree. An operation changes a copy
// of the table and returns the entry numbers it wrote; the fixture stores exactly those, then
// compares both the store in memory and a second one loaded from the tree. The order of the
// returned numbers is part of the expected result. PrintTo makes failed comparisons readable and
// has to stay in the namespace of LauncherEntry, where GoogleTest finds it through the argument's
// type.
static void PrintTo(const LauncherEntry& e, std::ostream* out) {
  *out << "{" << e.Title << "|" << e.Command << "|" << e.Path << "|" << e.IconFileName << "|" << e.IconIndex << "}";
}

namespace {

// Cells are numbered down the left column, 1 to 5, then down the right, 6 to 10. Both bounds
// belong to the cell, so 568 hits and 569 does not; the gaps between cells and points outside the
// view give 0.
TEST(MoveLogicTest, HitTestSelectsOnlyTheMiddleOfACell) {
  const struct {
    double x, y;
    int cell;
  } cases[] = {
      // A 1320 × 3300 view: columns 92..568 and 752..1228, rows 92..568 + 660 r.
      {92, 92, 1},      {91, 92, 0},    {92, 91, 0},   {568, 568, 1}, {569, 300, 0},  {300, 569, 0},  {300, 752, 2},
      {300, 3208, 5},   {300, 3209, 0}, {751, 300, 0}, {752, 300, 6}, {1228, 300, 6}, {1229, 300, 0}, {1000, 1412, 8},
      {1228, 3208, 10}, {660, 300, 0},  {0, 0, 0},     {-5, 300, 0},  {2000, 300, 0}, {300, 4000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTestCell(1320, 3300, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(MoveLogicTest, HitTestBoundsRoundHalvesToEven) {
  // A 50 × 125 view: W = H = 25, so the bounds 3.5, 21.5, 28.5 and 46.5
  // become 4, 22, 28 and 46.
  const struct {
    double x, y;
    int cell;
  } cases[] = {
      {3, 10, 0}, {4, 10, 1}, {22, 10, 1}, {23, 10, 0}, {27, 10, 0}, {28, 10, 6}, {46, 10, 6}, {47, 10, 0},
      {10, 3, 0}, {10, 4, 1}, {10, 22, 1}, {10, 23, 0}, {10, 29, 2}, {10, 47, 2}, {10, 48, 0},
  };
  // Rows and columns differ here: y = 47 still hits cell 2, while x = 47 misses cell 6. This fits
  // row bounds that are rounded before the row's offset is added, 22 + 25 = 47, against a column
  // bound rounded as a whole, 46.5 to 46.
  for (const auto& c : cases) EXPECT_EQ(HitTestCell(50, 125, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(MoveLogicTest, CellsPagesAndSelectorButtonsArePlacedAsTheFormSays) {
  // Ten entries to a page, counted from 1: (5 − 1) × 10 + 7 = 47.
  EXPECT_EQ(CellEntry(5, 7), 47);
  EXPECT_EQ(CellEntry(15, 10), 150);
  EXPECT_EQ(CellEntry(1, 1), 1);
  const struct {
    int slot;
    // A cell is 660 by 660 here. Slot 8 is the third in the right column, so its top is 2 × 660 =
    // 1320.
    double left, top;
  } cells[] = {{1, 0, 0}, {5, 0, 2640}, {6, 660, 0}, {10, 660, 2640}, {8, 660, 1320}};
  for (const auto& c : cells) {
    const Corner corner = CellCorner(c.slot, 1320, 3300);
    EXPECT_EQ(corner.left, c.left) << c.slot;
    EXPECT_EQ(corner.top, c.top) << c.slot;
  }
  const struct {
    int page;
    // Three buttons to a row, with rows 240 apart though each is 255 high, so neighbouring rows
    // overlap by 15 twips. The middle column starts at 440 for pages 2, 5 and 14 but at 435 for 8
    // and 11, so one left value per column does not reproduce the table.
    double left, top;
  } buttons[] = {{1, 0, 0},     {2, 440, 0},    {3, 870, 0},    {5, 440, 240},
                 {8, 435, 480}, {11, 435, 720}, {14, 440, 960}, {15, 870, 960}};
  for (const auto& b : buttons) {
    const TwipsPlace place = PageSelectorPlace(b.page);
    EXPECT_EQ(place.left, b.left) << b.page;
    EXPECT_EQ(place.top, b.top) << b.page;
    EXPECT_EQ(place.width, 435);
    EXPECT_EQ(place.height, 255);
  }
}

TEST(MoveLogicTest, OperandsAreTheSelectionsOrTheWholePages) {
  MoveStateRecord state;
  state.FromPage = 3;
  state.ToPage = 5;
  state.FromSlot = 2;
  state.ToSlot = 9;
  state.FromIndex = 22;
  state.ToIndex = 49;
  // Icon mode takes the two indexes as they stand. Page mode ignores them and starts at the first
  // entry of each page: (3 − 1) × 10 + 1 = 21 and (5 − 1) × 10 + 1 = 41.
  const Operands icon = OperandsFor(OperationMode::Icon, state);
  EXPECT_EQ(icon.source, 22);
  EXPECT_EQ(icon.destination, 49);
  EXPECT_EQ(icon.count, 1);
  const Operands page = OperandsFor(OperationMode::Page, state);
  EXPECT_EQ(page.source, 21);
  EXPECT_EQ(page.destination, 41);
  EXPECT_EQ(page.count, 10);
}

// The number is in the texts of the entry, so one that lands in the wrong place shows where it
// came from, and expected values can be rebuilt from the number alone.
LauncherEntry Numbered(int n) {
  const std::string tag = std::to_string(n);
  return {"Title " + tag, "cmd" + tag + " --x", "/work/" + tag, "/icons/" + tag + ".ico",
          static_cast<std::int16_t>(n % 7)};
}

using Operation = EntryWrites (*)(const Operands&, EntryTable&);

// A key tree whose 150 entries are all set and stored; each operation is
// stored as the move utility stores it, in one transaction.
class MoveOperationTest : public testing::Test {
 protected:
  // The order of these members matters: the private registry is in place before the tree is
  // opened, and entries_ refers to tree_, so it has to be built after it and destroyed before it.
  testsupport::PrivateRegistry store_;
  KeyTree tree_;
  EntryStore entries_{tree_};

  void SetUp() override {
    bool firstStart = false;
    ASSERT_EQ(OpenRegistryTree(tree_, &firstStart), vesk::registry::kSuccess);
    NumberEveryEntry();
  }

  void NumberEveryEntry() {
    EntryTable table;
    std::vector<int> all;
    // Numbering starts at 1, so the table is indexed by the entry number itself and element 0 is
    // left alone.
    for (int n = 1; n <= kEntryCount; ++n) {
      table[static_cast<std::size_t>(n)] = Numbered(n);
      all.push_back(n);
    }
    ASSERT_EQ(entries_.StoreAll(table, all), vesk::registry::kSuccess);
  }

  // Runs the operation on the table and stores what it wrote; gives the writes.
  EntryWrites Run(Operation operation, const Operands& operands) {
    // A copy, so the change reaches entries_ through StoreAll alone. An entry changed but missing
    // from the returned writes can then show up as a mismatch.
    EntryTable next = entries_.table();
    const EntryWrites writes = operation(operands, next);
    EXPECT_EQ(entries_.StoreAll(next, writes), vesk::registry::kSuccess);
    return writes;
  }

  // The table as it is in memory and then as the key tree holds it.
  void ExpectEntries(const std::vector<std::pair<int, LauncherEntry>>& expected, const char* name) {
    // A separate store filled from the tree knows nothing of what entries_ holds in memory, so a
    // change that was never written is noticed.
    EntryStore stored(tree_);
    stored.Load();
    for (const auto& [n, entry] : expected) {
      EXPECT_EQ(entries_.entry(n), entry) << name << ": entry " << n << " in memory";
      EXPECT_EQ(stored.entry(n), entry) << name << ": entry " << n << " in the key tree";
    }
  }
};

std::vector<int> Range(int first, int count, int step = 1) {
  std::vector<int> numbers;
  for (int k = 0; k < count; ++k) numbers.push_back(first + k * step);
  return numbers;
}

// Source k, destination k, source k + 1, ...
std::vector<int> Interleaved(int source, int destination, int count) {
  std::vector<int> numbers;
  // Interleaved(21, 41, 2) gives 21, 41, 22, 42.
  for (int k = 0; k < count; ++k) {
    numbers.push_back(source + k);
    numbers.push_back(destination + k);
  }
  return numbers;
}

TEST_F(MoveOperationTest, EachOperationChangesAndWritesItsPairsInOrder) {
  const LauncherEntry empty;
  // The expected list names just the entries worth looking at, often with an untouched neighbour,
  // whereas writes is compared in full and in order.
  struct Case {
    const char* name;
    Operation operation;
    Operands operands;
    std::vector<std::pair<int, LauncherEntry>> expected;
    std::vector<int> writes;
  };
  std::vector<Case> cases;
  // Icon mode, page 1 cell 3 to page 2 cell 8.
  cases.push_back({"icon move", MoveEntries, {3, 18, 1}, {{18, Numbered(3)}, {3, empty}, {4, Numbered(4)}}, {3, 18}});
  {
    Case pageMove{"page move 3 to 5", MoveEntries, {21, 41, 10}, {}, Interleaved(21, 41, 10)};
    for (int k = 0; k < 10; ++k) {
      pageMove.expected.push_back({41 + k, Numbered(21 + k)});
      pageMove.expected.push_back({21 + k, empty});
    }
    // Entry 51 is the first after the destination page and would change if the move ran one pair
    // too far.
    pageMove.expected.push_back({51, Numbered(51)});
    cases.push_back(pageMove);
  }
  {
    // Copy reports destinations alone, because its sources keep their contents.
    Case pageCopy{"page copy 1 to 2", CopyEntries, {1, 11, 10}, {}, Range(11, 10)};
    for (int k = 0; k < 10; ++k) {
      pageCopy.expected.push_back({11 + k, Numbered(1 + k)});
      pageCopy.expected.push_back({1 + k, Numbered(1 + k)});
    }
    cases.push_back(pageCopy);
  }
  {
    Case pageExchange{"page exchange 4 and 9", ExchangeEntries, {31, 81, 10}, {}, Interleaved(31, 81, 10)};
    for (int k = 0; k < 10; ++k) {
      pageExchange.expected.push_back({31 + k, Numbered(81 + k)});
      pageExchange.expected.push_back({81 + k, Numbered(31 + k)});
    }
    cases.push_back(pageExchange);
  }
  // The source comes first even when its number is the higher one, so the writes are 150, 1 and
  // not sorted.
  cases.push_back({"icon exchange", ExchangeEntries, {150, 1, 1}, {{150, Numbered(1)}, {1, Numbered(150)}}, {150, 1}});
  cases.push_back({"icon copy", CopyEntries, {7, 149, 1}, {{149, Numbered(7)}, {7, Numbered(7)}}, {149}});
  // Clear works on the destination: 60 is emptied and the source, 5, stays as it was.
  cases.push_back({"icon clear", ClearEntries, {5, 60, 1}, {{60, empty}, {5, Numbered(5)}, {59, Numbered(59)}}, {60}});
  {
    Case pageClear{
        "page clear 15", ClearEntries, {1, 141, 10}, {{1, Numbered(1)}, {140, Numbered(140)}}, Range(141, 10)};
    for (int n = 141; n <= 150; ++n) pageClear.expected.push_back({n, empty});
    cases.push_back(pageClear);
  }
  // The same entries on both sides: Copy and Exchange rewrite them unchanged,
  // Clear empties them, Move leaves them and writes nothing.
  cases.push_back(
      {"same page copy", CopyEntries, {51, 51, 10}, {{51, Numbered(51)}, {60, Numbered(60)}}, Range(51, 10)});
  cases.push_back({"same page exchange",
                   ExchangeEntries,
                   {51, 51, 10},
                   {{51, Numbered(51)}, {60, Numbered(60)}},
                   Interleaved(51, 51, 10)});
  // With both sides equal the entry is listed twice, once as source and once as destination.
  cases.push_back({"same cell exchange", ExchangeEntries, {77, 77, 1}, {{77, Numbered(77)}}, {77, 77}});
  cases.push_back({"same page move", MoveEntries, {51, 51, 10}, {{51, Numbered(51)}, {60, Numbered(60)}}, {}});
  cases.push_back({"same cell move", MoveEntries, {77, 77, 1}, {{77, Numbered(77)}}, {}});
  cases.push_back({"same cell clear", ClearEntries, {77, 77, 1}, {{77, empty}}, {77}});

  for (const Case& c : cases) {
    // Each case starts from freshly numbered entries, since the one before has already changed the
    // stored tree.
    NumberEveryEntry();
    EXPECT_EQ(Run(c.operation, c.operands), c.writes) << c.name;
    ExpectEntries(c.expected, c.name);
  }
}

TEST_F(MoveOperationTest, ExchangingTwoPagesTwiceRestoresBoth) {
  const Operands pages{11, 141, 10};
  Run(ExchangeEntries, pages);
  // Works on the result of the first exchange, with no renumbering in between; an exchange has to
  // undo itself.
  Run(ExchangeEntries, pages);
  std::vector<std::pair<int, LauncherEntry>> expected;
  for (int n : Range(11, 10)) expected.push_back({n, Numbered(n)});
  for (int n : Range(141, 10)) expected.push_back({n, Numbered(n)});
  ExpectEntries(expected, "exchanged twice");
}

}  // namespace
}  // namespace vesk
