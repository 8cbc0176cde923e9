#include "gui/elements/ItemLayout.h"

#include <algorithm>

#include "gui/elements/Element.h"

namespace gui {

namespace {
constexpr size_t kInitialCapacity = 200;
}  // namespace

CItemLayout::CItemLayout() { items_.reserve(kInitialCapacity); }

void CItemLayout::Release() {
  if (--refCount_ == 0) delete this;
}

void CItemLayout::AddItem(CElement* item) {
  if (item != nullptr) items_.push_back(item);
}

int32_t CItemLayout::IndexOf(const CElement* item) const {
  const auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
}

void CItemLayout::RemoveItem(const CElement* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

// Raising each item in turn leaves the children that are not items (a tree node's title) in
// front, in their order, and the items after them in item order.
void CItemLayout::LinkFocusChain(CElement* element) {
  if (element == nullptr || items_.empty()) return;
  for (CElement* item : items_) {
    if (item->GetParent() == element) element->RaiseChild(item);
  }
  Layout(element);
}

}  // namespace gui
