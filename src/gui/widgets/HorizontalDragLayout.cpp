#include "gui/widgets/HorizontalDragLayout.h"

#include <algorithm>

#include "gui/elements/Element.h"

namespace gui::widgets {

// A child that does not fit the row starts the next one, the first child of a row included.
void CHorizontalDragLayout::Layout(CElement* element) {
  // While a child is in the pointer's hold the drag places the children; a relayout that
  // a size change asks for meanwhile would stack them by sibling order under the pointer.
  if (element == nullptr || Dragging()) return;
  Placed();
  int32_t x = leftMargin_;
  int32_t y = topMargin_;
  int32_t rowHeight = 0;
  for (CElement* c = element->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (!c->GetVisible()) continue;
    if (element->GetWidth() < x + c->GetWidth() + horizontalSpacing_) {
      x = leftMargin_;
      y += rowHeight + verticalSpacing_;
      rowHeight = 0;
    }
    c->SetX(x);
    c->SetY(y);
    rowHeight = std::max(rowHeight, c->GetHeight());
    x += c->GetWidth() + horizontalSpacing_;
  }
}

void CHorizontalDragLayout::OnChildJoined(CElement* child) { child->SetId(0); }

void CHorizontalDragLayout::OnWatchX() {
  if (!Clamp(DRAG_AXIS_X, leftMargin_, false)) SwapIfPulled(DRAG_AXIS_X);
}

void CHorizontalDragLayout::OnWatchY() { Clamp(DRAG_AXIS_Y, topMargin_, false); }

}  // namespace gui::widgets
