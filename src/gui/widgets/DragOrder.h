// The whole order after a drop in a drag list whose rows stand for some of its entries only
// (a boot list shows no row for a hidden option): the entries with a row take the rows' new
// order in the places such entries had, and every entry without a row keeps its place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gui::widgets {

// `dropped` is the drop's report, the rows' ids in their new order. Ids of `dropped` that are
// not in `whole` are left out; an entry that appears twice in `whole` counts as one row.
std::vector<uint16_t> MergeDragOrder(std::span<const uint16_t> whole,
                                     std::span<const uint16_t> dropped);

}  // namespace gui::widgets
