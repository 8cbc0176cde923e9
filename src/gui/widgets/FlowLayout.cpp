#include "gui/widgets/FlowLayout.h"

#include <algorithm>
#include <vector>

#include "gui/elements/Element.h"

namespace gui::widgets {
namespace {

struct Box {
  int32_t left, top, right, bottom;
};

Box BoxOf(const CElement& e) {
  return {e.GetX(), e.GetY(), e.GetX() + e.GetWidth(), e.GetY() + e.GetHeight()};
}

bool Empty(const Box& b) { return b.right <= b.left || b.bottom <= b.top; }

// Rectangles that only touch do not overlap, and an empty one overlaps nothing.
bool Overlap(const Box& a, const Box& b) {
  if (Empty(a) || Empty(b)) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first occupied rectangle, in the order they were taken, that the candidate overlaps.
const CElement* FirstOverlap(const std::vector<const CElement*>& occupied, const Box& candidate) {
  for (const CElement* e : occupied)
    if (Overlap(BoxOf(*e), candidate)) return e;
  return nullptr;
}

// Every step moves the candidate right of or below what it overlaps; gaps that move it back
// could come round again, so the search gives up at some point and leaves it where it got.
constexpr int32_t kMaxSteps = 10000;

}  // namespace

void CFlowLayout::Layout(CElement* element) {
  const Pass pass(*this, element);
  if (pass.Skipped()) return;
  const bool fromEnd = mode_ == FLOW_BOTTOM_RIGHT;
  std::vector<CElement*> children;
  for (CElement* c = element->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    children.push_back(c);
  if (fromEnd) std::reverse(children.begin(), children.end());

  std::vector<const CElement*> occupied;
  for (const CElement* c : children)
    if (c->GetExcludeFromLayout()) occupied.push_back(c);

  for (CElement* child : children) {
    if (child->GetExcludeFromLayout()) continue;
    const int32_t w = child->GetWidth();
    const int32_t h = child->GetHeight();
    int32_t x = fromEnd ? element->GetWidth() - w - 10 : startX_;
    int32_t y = fromEnd ? element->GetHeight() - h : startY_;
    for (int32_t step = 0; step < kMaxSteps; ++step) {
      const CElement* hit = FirstOverlap(occupied, {x, y, x + w, y + h});
      if (hit == nullptr) break;
      const Box r = BoxOf(*hit);
      if (fromEnd) {
        x = r.left - w - 15;
        if (x < 0) {
          x = startX_;
          y = gapY_ + r.bottom;
        }
      } else {
        x = gapX_ + r.right;
        if (x + w > element->GetWidth()) {
          x = startX_;
          y = gapY_ + r.bottom;
        }
      }
    }
    child->SetX(x);
    child->SetY(y);
    occupied.push_back(child);
  }

  // The scan stops at the first hidden child, even when visible ones follow.
  bool any = false;
  int32_t top = 0;
  int32_t bottom = 0;
  for (const CElement* c = element->GetFirstChild(); c != nullptr && c->GetVisible();
       c = c->GetNextSibling()) {
    const int32_t cTop = c->GetY();
    const int32_t cBottom = c->GetY() + c->GetHeight();
    top = any ? std::min(top, cTop) : cTop;
    bottom = any ? std::max(bottom, cBottom) : cBottom;
    any = true;
  }
  contentHeight_ = top == bottom ? 0 : bottom - top + 2 * startY_;
}

void CFlowLayout::OnChildAdded(CElement* element, CElement* child) {
  AddItem(child);
  Layout(element);
}

void CFlowLayout::OnChildRemoved(CElement* element, CElement* child) {
  RemoveItem(child);
  Layout(element);
}

}  // namespace gui::widgets
