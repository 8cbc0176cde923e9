/*
 * Keeps the points of a fan curve in order while one is dragged. Each point added gets two
 * listeners, one per axis, whose deferred events call WatchX or WatchY. Those find the dragged
 * point, correct it or its neighbours, and end in AfterWatch, which requests a new layout and
 * updates the tooltip. Corrections move elements and so raise further notices; this settles
 * because a point already in place is not moved again. points_ and watchers_ must stay in step:
 * point i owns watchers 2i and 2i + 1.
 */
#include "gui/widgets/FanPointLayout.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/ElementListener.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/EventListener.h"
#include "gui/widgets/FanTooltip.h"
#include "gui/widgets/FramedController.h"

namespace gui::widgets {

// Holds a plain pointer to the layout, not a reference. An event may still be pending when the
// point or the layout goes, so Detach clears the pointer and OnEvent then does nothing.
class CFanWatcher final : public CEventListener {
 public:
  CFanWatcher(CFanPointLayout* layout, bool x) : layout_(layout), x_(x) {}
  void Detach() { layout_ = nullptr; }
  void OnEvent() override {
    if (layout_ == nullptr) return;
    if (x_) {
      layout_->WatchX();
    } else {
      layout_->WatchY();
    }
  }

 private:
  ~CFanWatcher() override = default;
  CFanPointLayout* layout_;
  bool x_;
};

namespace {

// The cast is unchecked: a point's controller must be a CFramedController or null.
CFramedController* FramedOf(CElement* e) {
  return static_cast<CFramedController*>(e->GetController());
}

// A move to where the point already is would notify the watchers again and again.
void MoveX(CElement& e, int32_t x) {
  if (e.GetX() != x) e.SetX(x);
}
void MoveY(CElement& e, int32_t y) {
  if (e.GetY() != y) e.SetY(y);
}

}  // namespace

// The graph's rounding: a half added, then truncated toward zero (not to the nearest for
// negative values, which the graph has none of).
static int32_t AddHalfAndTruncate(float v) {
  const float shifted = v + 0.5f;
  return static_cast<int32_t>(shifted);
}

// The 495 pixels span 100 degrees: x 248 gives 50.1, which reads as 50, and XOfTemperature(50)
// gives 247.5, rounded to 248.
int32_t TemperatureOfX(int32_t x) {
  return AddHalfAndTruncate(static_cast<float>(x) * 100 / FAN_GRAPH_WIDTH);
}

int32_t XOfTemperature(int32_t t) {
  return AddHalfAndTruncate(static_cast<float>(t) * FAN_GRAPH_WIDTH / 100);
}

// y grows downward, so y 0 reads 100 percent, 123 reads 50 and 246 reads 0.
int32_t DutyOfY(int32_t y) {
  return AddHalfAndTruncate(static_cast<float>(FAN_GRAPH_HEIGHT - y) * 100 / FAN_GRAPH_HEIGHT);
}

CFanPointLayout::~CFanPointLayout() {
  // Elements may hold the watchers longer than this object lives, so their way back to it is cut
  // here.
  for (CFanWatcher* w : watchers_) w->Detach();
}

void CFanPointLayout::Release() {
  if (--refCount_ == 0) delete this;
}

void CFanPointLayout::OnChildAdded(CElement* element, CElement* child) {
  if (element == nullptr || child == nullptr) return;
  child->SetReceivesPointer(true);
  child->SetExcludeFromLayout(true);
  child->SetId(0);
  if (CFramedController* c = FramedOf(child)) {
    c->dragOn = 1;
    c->dragTracker.axisMode = AXIS_BOTH;
  }
  content_ = element;
  // A point's index is its order of arrival. Children past kMaxPoints can be dragged but are
  // neither watched nor listed in Points().
  if (points_.size() < kMaxPoints) {
    auto* x = new CFanWatcher(this, true);
    auto* y = new CFanWatcher(this, false);
    child->AddListener(x, ELEMENT_EVENT_X_CHANGED);
    child->AddListener(y, ELEMENT_EVENT_Y_CHANGED);
    x->Release();  // the point holds them
    y->Release();
    points_.push_back(child);
    watchers_.push_back(x);
    watchers_.push_back(y);
  }
  child->SetVisible(false);
}

// A point that leaves is no longer drawn nor read back, and its watchers go with it.
void CFanPointLayout::OnChildRemoved(CElement*, CElement* child) {
  if (child == nullptr) return;
  child->SetExcludeFromLayout(false);
  if (CFramedController* c = FramedOf(child)) {
    c->dragOn = 0;
    c->dragTracker.axisMode = AXIS_BOTH;
    // Pointer input stays on if resizing or flinging still needs it.
    child->SetReceivesPointer(c->resizeOn != 0 || c->flingOn != 0);
  } else {
    child->SetReceivesPointer(false);
  }
  const auto it = std::find(points_.begin(), points_.end(), child);
  if (it == points_.end()) return;
  const auto index = static_cast<size_t>(it - points_.begin());
  for (size_t k = 0; k < 2; ++k) {
    CFanWatcher* w = watchers_[2 * index + k];
    // Detached before removal, since removal may drop the last reference to the watcher.
    w->Detach();
    child->RemoveListener(w);
  }
  watchers_.erase(watchers_.begin() + static_cast<std::ptrdiff_t>(2 * index),
                  watchers_.begin() + static_cast<std::ptrdiff_t>(2 * index + 2));
  points_.erase(it);
}

int32_t CFanPointLayout::DraggedIndex() const {
  if (editable == 0 || content_ == nullptr) return -1;
  // A neighbour moved by a correction raises notices too, but the answer is still the dragged
  // point, so the rules keep being applied from its side.
  CElement* last = content_->GetLastChild();
  if (last == nullptr || !last->GetVisible()) return -1;
  const auto it = std::find(points_.begin(), points_.end(), last);
  return it == points_.end() ? -1 : static_cast<int32_t>(it - points_.begin());
}

// Points 0 and 4 stay where they are along x; the inner ones keep 5 degrees from their
// neighbours and never pass the ends.
void CFanPointLayout::WatchX() {
  const int32_t i = DraggedIndex();
  if (i < 0) return;
  if (i >= 1 && i <= 3 && points_.size() >= 5) {
    auto x = [this](size_t k) { return points_[k]->GetX(); };
    auto right = [this](size_t k) { return points_[k]->GetX() + points_[k]->GetWidth(); };
    int32_t t = -1;
    bool applies = false;
    if (i == 1) {
      if (x(1) < x(0)) {
        t = TemperatureOfX(x(0));
        applies = true;
      } else if (TemperatureOfX(right(1)) + 1 > TemperatureOfX(x(2))) {
        t = TemperatureOfX(x(2)) - 5;
        applies = true;
      }
    } else if (i == 2) {
      if (TemperatureOfX(x(2)) < TemperatureOfX(right(1)) + 1) {
        t = TemperatureOfX(x(1)) + 5;
        applies = true;
      } else if (TemperatureOfX(right(2)) + 1 > TemperatureOfX(x(3))) {
        t = TemperatureOfX(x(3)) - 5;
        applies = true;
      }
    } else {
      if (TemperatureOfX(x(3)) < TemperatureOfX(right(2)) + 1) {
        t = TemperatureOfX(x(2)) + 5;
        applies = true;
      } else if (x(3) > x(4)) {
        t = TemperatureOfX(x(4));
        applies = true;
      }
    }
    if (applies && t != -1) MoveX(*points_[static_cast<size_t>(i)], XOfTemperature(t));
  }
  AfterWatch(i);
}

// The dragged point stays inside the graph, and its neighbours follow so that no point on its
// left shows a higher duty (a smaller y) and none on its right a lower one.
void CFanPointLayout::WatchY() {
  const int32_t i = DraggedIndex();
  if (i < 0) return;
  CElement& p = *points_[static_cast<size_t>(i)];
  // The lowest y at which the whole point still fits in the content.
  const int32_t bottom = content_->GetY() + content_->GetHeight() - p.GetHeight();
  if (bottom < p.GetY()) {
    MoveY(p, bottom);
  } else if (p.GetY() < content_->GetY()) {
    MoveY(p, content_->GetY());
  }
  const auto count = static_cast<int32_t>(points_.size());
  if (i > 0) {
    int32_t m = p.GetY();
    CElement& first = *points_[0];
    // A hidden first point does not follow; instead it stops the dragged point from sinking below
    // its own duty. The last point limits the rise in the same way.
    if (!first.GetVisible() && first.GetY() < m) {
      m = first.GetY();
      MoveY(p, m);
    }
    for (int32_t k = i - 1; k >= 0 && points_[static_cast<size_t>(k)]->GetVisible(); --k) {
      CElement& q = *points_[static_cast<size_t>(k)];
      // Stopping at the first neighbour in order is enough because the rest were in order already.
      // Dragging point 2 down to y 180 with point 1 at 150 moves point 1 to 180 as well.
      if (q.GetY() >= m) break;
      MoveY(q, m);
    }
  }
  if (i + 1 < count) {
    int32_t m = p.GetY();
    CElement& last = *points_.back();
    if (!last.GetVisible() && m < last.GetY()) {
      m = last.GetY();
      MoveY(p, m);
    }
    for (int32_t k = i + 1; k < count && points_[static_cast<size_t>(k)]->GetVisible(); ++k) {
      CElement& q = *points_[static_cast<size_t>(k)];
      if (q.GetY() <= m) break;
      MoveY(q, m);
    }
  }
  AfterWatch(i);
}

void CFanPointLayout::AfterWatch(int32_t index) {
  for (CElement* e = content_->GetParent(); e != nullptr; e = e->GetParent()) {
    if (e->GetController() == nullptr) continue;
    CDisplay::Instance().RequestLayout(e);
    break;
  }
  CElement& p = *points_[static_cast<size_t>(index)];
  const CFramedController* c = FramedOf(&p);
  // Only a captured drag shows the tooltip, so points moved by code, as in RestorePoints, do not
  // raise it.
  if (c != nullptr && c->dragTracker.Captured()) ShowFanTooltip(p.GetX(), p.GetY());
}

}  // namespace gui::widgets
