// How the highlight of a list box moves over its rows. A list whose third and last option is
// a status marker offers only the first two as rows. Up and Down stop at the ends; '+' and
// '-' step the chosen option and wrap around.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gui::widgets {

// Rows a list box sizes itself to; the rest scroll.
inline constexpr int32_t LIST_BOX_VISIBLE_ROWS = 10;

struct ListRows {
  int32_t optionCount = 0;
  bool marker = false;  // the last of three options is a status marker

  int32_t RowCount() const { return marker ? optionCount - 1 : optionCount; }
  int32_t VisibleRows() const { return std::min(RowCount(), LIST_BOX_VISIBLE_ROWS); }
  int32_t LastIndex() const { return RowCount() - 1; }
  // Whether an index names a row (a value's index may name the marker or nothing at all).
  bool HasRow(int32_t index) const { return index >= 0 && index < RowCount(); }
};

enum class ListMove : uint8_t { kUp, kDown, kFirst, kLast, kNext, kPrevious };

// The index a move leads to from a row; the index itself when there is no row to go to.
constexpr int32_t MoveInList(const ListRows& rows, int32_t index, ListMove move) {
  const int32_t last = rows.LastIndex();
  if (last < 0) return index;
  switch (move) {
    case ListMove::kUp:
      return index > 0 ? std::min(index - 1, last) : index;
    case ListMove::kDown:
      return index < last ? std::max(index + 1, 0) : index;
    case ListMove::kFirst:
      return 0;
    case ListMove::kLast:
      return last;
    case ListMove::kNext:
      return index >= last ? 0 : std::max(index + 1, 0);
    case ListMove::kPrevious:
      return index <= 0 || index > last ? last : index - 1;
  }
  return index;
}

}  // namespace gui::widgets
