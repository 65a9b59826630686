/*
 * Turns positions and selections into cells and entry numbers, and applies the four operations to
 * a table in memory. HitTestCell gives the slot under a click, and OperandsFor turns the selected
 * entries or shown pages into a range of pairs. An operation walks that range, edits the table and
 * lists the entry numbers to write. The caller then hands table and list to the store together.
 */
#include "move/move_logic.h"

#include <cmath>
#include <utility>

namespace vesk {
namespace {

// Nearest integer, an exact half to the even neighbour.
double Round(double value) { return std::nearbyint(value); }

}  // namespace

int HitTestCell(double width, double height, double x, double y) {
  const double w = width / 2;
  const double h = height / 5;
  // With a width of 200, w is 100 and the columns accept x from 14 to 86 and from 114 to 186,
  // bounds included.
  const double a1 = Round(w / 100 * 14), a2 = Round(w / 100 * 86);
  const double b1 = Round(w / 100 * 114), b2 = Round(w / 100 * 186);
  // s is the rounded row pitch: a height of 1000 gives t = 28, u = 172 and s = 200, so the second
  // row accepts y from 228 to 372.
  const double t = Round(h / 100 * 14), u = Round(h / 100 * 86), s = Round(h);
  int first = 0;
  if (a1 <= x && x <= a2) {
    first = 1;
  } else if (b1 <= x && x <= b2) {
    first = 6;
  } else {
    return 0;
  }
  for (int row = 0; row < 5; ++row)
    if (t + row * s <= y && y <= u + row * s) return first + row;
  return 0;
}

Corner CellCorner(int slot, double width, double height) {
  // Slots run down the left column, then the right: slot 8 is at half the width and two fifths of
  // the height.
  if (slot <= 5) return {0, (slot - 1) * height / 5};
  return {width / 2, (slot - 6) * height / 5};
}

TwipsPlace PageSelectorPlace(int page) {
  const int column = (page - 1) % 3;
  const double left = column == 0 ? 0 : column == 2 ? 870 : (page == 8 || page == 11 ? 435 : 440);
  // The integer division picks the row: page 8 gives row 2, so its top is 480.
  return {left, 240.0 * ((page - 1) / 3), 435, 255};
}

Operands OperandsFor(OperationMode mode, const MoveStateRecord& state) {
  if (mode == OperationMode::Icon) return {state.FromIndex, state.ToIndex, 1};
  // Page 3 covers entries 21 to 30.
  return {state.FromPage * 10 - 9, state.ToPage * 10 - 9, 10};
}

EntryWrites MoveEntries(const Operands& operands, EntryTable& table) {
  EntryWrites writes;
  for (int k = 0; k < operands.count; ++k) {
    const auto s = static_cast<std::size_t>(operands.source + k);
    const auto d = static_cast<std::size_t>(operands.destination + k);
    // Moving an entry onto itself would empty it.
    if (s == d) continue;
    // The exchange hands over the old source and leaves a default entry behind in one step.
    table[d] = std::exchange(table[s], {});
    writes.push_back(static_cast<int>(s));
    writes.push_back(static_cast<int>(d));
  }
  return writes;
}

EntryWrites CopyEntries(const Operands& operands, EntryTable& table) {
  EntryWrites writes;
  for (int k = 0; k < operands.count; ++k) {
    const auto d = static_cast<std::size_t>(operands.destination + k);
    table[d] = table[static_cast<std::size_t>(operands.source + k)];
    writes.push_back(static_cast<int>(d));
  }
  return writes;
}

EntryWrites ExchangeEntries(const Operands& operands, EntryTable& table) {
  EntryWrites writes;
  for (int k = 0; k < operands.count; ++k) {
    const auto s = static_cast<std::size_t>(operands.source + k);
    const auto d = static_cast<std::size_t>(operands.destination + k);
    // A pair that is one entry is not swapped, but its number is still listed twice.
    if (s != d) std::swap(table[s], table[d]);
    writes.push_back(static_cast<int>(s));
    writes.push_back(static_cast<int>(d));
  }
  return writes;
}

EntryWrites ClearEntries(const Operands& operands, EntryTable& table) {
  EntryWrites writes;
  for (int k = 0; k < operands.count; ++k) {
    const auto d = static_cast<std::size_t>(operands.destination + k);
    table[d] = {};
    writes.push_back(static_cast<int>(d));
  }
  return writes;
}

}  // namespace vesk
