// Builds the node tree of a fixed screen from its tables: one node and one layout item per
// row, linked under the row that the parent id names, then styled by the attribute rows.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/PageNode.h"
#include "screens/model/ScreenTable.h"

namespace screens {

// The item kind of a row, chosen by the screen from the row's node id; rows that stand for
// nothing of their own get kind 0.
using RowKindFunction = uint32_t (*)(int32_t nodeId);

struct ScreenTables {
  std::span<const LayoutRow> rows;  // ends at the first row of node id 0, or the span's end
  std::span<const LayoutAttributeRow> attributes;
  RowKindFunction kindOf = nullptr;
};

// The root (the row whose parent id is 0), or null when the table has none. A row whose
// parent id names no row is left out and freed.
PageNode* BuildScreen(const ScreenTables& tables);

}  // namespace screens
