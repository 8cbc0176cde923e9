#include "gui/widgets/DragOrder.h"

#include <algorithm>

namespace gui::widgets {

std::vector<uint16_t> MergeDragOrder(std::span<const uint16_t> whole,
                                     std::span<const uint16_t> dropped) {
  std::vector<uint16_t> merged(whole.begin(), whole.end());
  // The rows' ids that name an entry, once each, in their new order.
  std::vector<uint16_t> rows;
  for (uint16_t id : dropped) {
    if (std::find(whole.begin(), whole.end(), id) == whole.end()) continue;
    if (std::find(rows.begin(), rows.end(), id) != rows.end()) continue;
    rows.push_back(id);
  }
  std::vector<bool> placed(rows.size(), false);
  size_t next = 0;
  for (uint16_t& entry : merged) {
    const auto row = std::find(rows.begin(), rows.end(), entry);
    if (row == rows.end()) continue;  // no row: it stays where it is
    const auto index = static_cast<size_t>(row - rows.begin());
    if (placed[index] || next >= rows.size()) continue;  // a repeated entry keeps its value
    placed[index] = true;
    entry = rows[next++];
  }
  return merged;
}

}  // namespace gui::widgets
