#include "gui/widgets/VerticalDragLayout.h"

#include "gui/elements/Element.h"

namespace gui::widgets {

void CVerticalDragLayout::Layout(CElement* element) {
  // While a child is in the pointer's hold the drag places the children; a relayout that
  // a size change asks for meanwhile would stack them by sibling order under the pointer.
  if (element == nullptr || Dragging()) return;
  Placed();
  const bool column = orientation_ == 1;
  int32_t position = margin_;
  for (CElement* c = element->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (!c->GetVisible()) continue;
    if (column) {
      c->SetY(position);
    } else {
      c->SetX(position);
    }
    position += (column ? c->GetHeight() : c->GetWidth()) + spacing_;
  }
  // From the start of the first child to the end of the last; one that is hidden counts as 0.
  auto start = [column](const CElement* c) {
    return c == nullptr || !c->GetVisible() ? 0 : (column ? c->GetY() : c->GetX());
  };
  auto end = [column](const CElement* c) {
    return c == nullptr || !c->GetVisible()
               ? 0
               : (column ? c->GetY() + c->GetHeight() : c->GetX() + c->GetWidth());
  };
  const int32_t first = start(element->GetFirstChild());
  const int32_t last = end(element->GetLastChild());
  const int32_t extent = first == last ? 0 : last - first + 2 * margin_;
  if (column) {
    extentY_ = extent;
  } else {
    extentX_ = extent;
  }
}

void CVerticalDragLayout::Watch(DRAG_AXIS axis) {
  CElement& d = *dragged_;
  if (axis != Axis()) {
    // Across the list the child stays where it is.
    if (axis == DRAG_AXIS_X && d.GetX() != homeX_) d.SetX(homeX_);
    if (axis == DRAG_AXIS_Y && d.GetY() != homeY_) d.SetY(homeY_);
    return;
  }
  if (!Clamp(axis, margin_, true)) SwapIfPulled(axis);
}

void CVerticalDragLayout::OnWatchX() { Watch(DRAG_AXIS_X); }
void CVerticalDragLayout::OnWatchY() { Watch(DRAG_AXIS_Y); }

}  // namespace gui::widgets
