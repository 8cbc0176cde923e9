#include "gui/elements/StackLayout.h"

#include "gui/elements/Element.h"

namespace gui {

void CStackLayout::Layout(CElement* element) {
  const Pass pass(*this, element);
  if (pass.Skipped()) return;
  int32_t position = startOffset_;
  for (CElement* child = element->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (!child->GetVisible() || child->GetExcludeFromLayout()) continue;
    if (orientation_ == STACK_HORIZONTAL) {
      child->SetX(position);
      position += child->GetWidth();
    } else {
      child->SetY(position);
      position += child->GetHeight();
    }
    position += spacing_;
  }
}

void CStackLayout::OnChildAdded(CElement* element, CElement* child) {
  AddItem(child);
  Layout(element);
}

void CStackLayout::OnChildRemoved(CElement* element, CElement* child) {
  RemoveItem(child);
  Layout(element);
}

}  // namespace gui
