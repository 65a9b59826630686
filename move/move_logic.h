// The move utility's state and rules, without widgets: the selection of
// each side, the cell hit test, the geometry of views and page selectors,
// and the four operations on the entry table.
#pragma once

#include <cstdint>
#include <vector>

#include "settings/launcher_entries.h"

namespace vesk {

struct MoveStateRecord {
  std::int16_t FromPage = 1;  // page of the left view
  std::int16_t ToPage = 2;    // page of the right view
  std::int16_t FromSlot = 1;  // selected cell of the left view, 1..10
  std::int16_t ToSlot = 1;
  std::int16_t FromIndex = 1;  // entry of the left selection
  std::int16_t ToIndex = 11;
  std::int16_t EntriesChanged = 0;  // 1 once any operation ran
};

// The entry in cell `slot` (1..10) of `page`.
constexpr std::int16_t CellEntry(int page, int slot) { return static_cast<std::int16_t>(page * 10 + slot - 10); }

// The cell (1..10) under (x, y) in a view of width × height, all in the
// view's units, or 0: only the middle 72 % of a cell, in each direction,
// selects it.
int HitTestCell(double width, double height, double x, double y);

struct Corner {
  double left = 0;
  double top = 0;
};
// The top-left corner of cell `slot` in a view of width × height.
Corner CellCorner(int slot, double width, double height);

struct TwipsPlace {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};
// Page p's button in its selector, three to a row.
TwipsPlace PageSelectorPlace(int page);

// What an operation acts on: `count` pairs, source + k with destination + k.
struct Operands {
  int source = 1;
  int destination = 1;
  int count = 1;
};
enum class OperationMode { Icon, Page };
// Icon mode: the two selected entries; page mode: the two pages shown.
Operands OperandsFor(OperationMode mode, const MoveStateRecord& state);

// The entries an operation writes, in the order it writes them.
using EntryWrites = std::vector<int>;

// Each changes `table` pair by pair in ascending order and gives the writes
// that store the change. Move copies the source into the destination,
// empties the source and writes it, then the destination; a pair whose two
// sides are one entry stays as it is and nothing is written. Copy writes the
// destination; Exchange swaps and writes the source, then the destination;
// Clear empties the destination and writes it.
EntryWrites MoveEntries(const Operands& operands, EntryTable& table);
EntryWrites CopyEntries(const Operands& operands, EntryTable& table);
EntryWrites ExchangeEntries(const Operands& operands, EntryTable& table);
EntryWrites ClearEntries(const Operands& operands, EntryTable& table);

}  // namespace vesk
