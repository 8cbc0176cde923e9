/*
 * Stacks an element's visible children in one column and records the height they cover, redoing
 * both whenever a child is added or removed.
 */
#include "gui/elements/TreeLayout.h"

#include <algorithm>

#include "gui/elements/Element.h"

namespace gui {

void CTreeLayout::Layout(CElement* element) {
  const Pass pass(*this, element);
  if (pass.Skipped()) return;
  int32_t y = topMargin_;
  for (CElement* child = element->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    // A hidden child takes neither height nor spacing, so the rows below it close up.
    if (!child->GetVisible()) continue;
    child->SetX(indent_ + TREE_EXPANDER_WIDTH);
    child->SetY(y);
    y += child->GetHeight() + spacing_;
  }
  // What the visible rows cover, measured from the title when it shows and from 0 otherwise.
  const CElement* first = element->GetFirstChild();
  const bool fromFirst = first != nullptr && first->GetVisible();
  int32_t top = fromFirst ? first->GetY() : 0;
  int32_t bottom = fromFirst ? first->GetY() + first->GetHeight() : 0;
  for (const CElement* child = first; child != nullptr; child = child->GetNextSibling()) {
    if (!child->GetVisible()) continue;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  // With a top margin of 4, spacing of 2 and two rows 20 high, the rows sit at 4 and 26; they
  // cover 4 to 46, giving 42 + 8 = 50.
  contentHeight_ = top == bottom ? 0 : bottom - top + 2 * topMargin_;
}

void CTreeLayout::OnChildAdded(CElement* element, CElement* child) {
  AddItem(child);
  Layout(element);
}

void CTreeLayout::OnChildRemoved(CElement* element, CElement* child) {
  RemoveItem(child);
  Layout(element);
}

}  // namespace gui
