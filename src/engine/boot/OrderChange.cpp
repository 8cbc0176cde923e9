#include "engine/boot/OrderChange.h"

#include <algorithm>

namespace {

struct OrderList {
  LOAD_OPTION_KIND kind;
  uint16_t marker() const {
    return kind == LOAD_OPTION_KIND_BOOT ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker;
  }
  bool hidden(uint16_t number) const {
    const BOOT_OPTION* option =
        kind == LOAD_OPTION_KIND_BOOT ? FindBootOption(number) : FindDriverOption(number);
    return option != nullptr && option->hidden();
  }
};

void DisableSlot(std::vector<uint16_t>& order, size_t slot, const OrderList& list) {
  size_t hidden = 0;
  size_t to = slot;
  for (size_t from = slot + 1; from < order.size(); ++from) {
    if (list.hidden(order[from])) {
      ++hidden;
      continue;
    }
    order[to++] = order[from];
    while (to < order.size() && list.hidden(order[to])) ++to;
  }
  order[order.size() - 1 - std::min(hidden, order.size() - 1)] = list.marker();
}

void EnableIntoDisabledSlot(std::vector<uint16_t>& order, uint16_t value, const OrderList& list) {
  auto at = std::find(order.begin(), order.end(), value);
  if (at == order.end()) {
    auto free = std::find(order.begin(), order.end(), list.marker());
    if (free != order.end()) *free = value;
    return;
  }
  auto firstDisabled = std::find(at, order.end(), list.marker());
  // The options between move forward; the value lands just before the first disabled slot.
  std::rotate(at, at + 1, firstDisabled);
}

}  // namespace

void ApplyOrderChange(std::vector<uint16_t>& order, size_t slot, uint16_t value,
                      LOAD_OPTION_KIND kind) {
  if (slot >= order.size()) return;
  const OrderList list{kind};
  const uint16_t old = order[slot];
  if (value == old) return;
  if (value == list.marker()) return DisableSlot(order, slot, list);
  if (old == list.marker()) return EnableIntoDisabledSlot(order, value, list);
  auto other = std::find(order.begin(), order.end(), value);
  order[slot] = value;
  if (other != order.end() && static_cast<size_t>(other - order.begin()) != slot) *other = old;
}
