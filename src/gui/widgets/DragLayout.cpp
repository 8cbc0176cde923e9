#include "gui/widgets/DragLayout.h"

#include <algorithm>
#include <cstdlib>

#include "gui/elements/Element.h"
#include "gui/elements/ElementListener.h"
#include "gui/widgets/EventListener.h"
#include "gui/widgets/FramedController.h"

namespace gui::widgets {

// One change of one child reaches the layout as long as both are there.
class CDragWatcher final : public CEventListener {
 public:
  enum Kind { kX, kY, kTracker };
  CDragWatcher(CDragLayout* layout, Kind kind) : layout_(layout), kind_(kind) {}
  void Detach() { layout_ = nullptr; }
  void OnEvent() override {
    if (layout_ == nullptr) return;
    if (kind_ == kX) layout_->WatchX();
    if (kind_ == kY) layout_->WatchY();
    if (kind_ == kTracker) layout_->TrackDragged();
  }

 private:
  ~CDragWatcher() override = default;
  CDragLayout* layout_;
  Kind kind_;
};

namespace {

constexpr uint64_t kMaskX = ELEMENT_EVENT_X_CHANGED;
constexpr uint64_t kMaskY = ELEMENT_EVENT_Y_CHANGED;
constexpr uint64_t kMaskTracker = ELEMENT_EVENT_BROUGHT_TO_FRONT;

// The children are widgets: their framed controller carries the drag tracker.
CFramedController* FramedOf(CElement* child) {
  return static_cast<CFramedController*>(child->GetController());
}

int32_t Position(const CElement& e, DRAG_AXIS axis) {
  return axis == DRAG_AXIS_X ? e.GetX() : e.GetY();
}
int32_t Size(const CElement& e, DRAG_AXIS axis) {
  return axis == DRAG_AXIS_X ? e.GetWidth() : e.GetHeight();
}
void Place(CElement& e, int32_t x, int32_t y) {
  e.SetX(x);
  e.SetY(y);
}

}  // namespace

CDragLayout::~CDragLayout() {
  for (Watched& w : watched_)
    for (CDragWatcher* watcher : w.watchers) watcher->Detach();
}

void CDragLayout::Release() {
  if (--refCount_ == 0) delete this;
}

void CDragLayout::OnChildAdded(CElement* element, CElement* child) {
  if (element == nullptr || child == nullptr) return;
  child->SetReceivesPointer(true);
  child->SetExcludeFromLayout(true);
  OnChildJoined(child);
  if (CFramedController* c = FramedOf(child)) {
    c->dragOn = 1;
    c->dragTracker.axisMode = AXIS_BOTH;
    child->SetReceivesPointer(true);
  }
  Layout(element);
  ++childCount_;
  dragged_ = child;
  content_ = element;
  if (HomeOnJoin()) TakeHome();
  Watched w{child,
            {new CDragWatcher(this, CDragWatcher::kX), new CDragWatcher(this, CDragWatcher::kY),
             new CDragWatcher(this, CDragWatcher::kTracker)}};
  const uint64_t masks[] = {kMaskX, kMaskY, kMaskTracker};
  for (int i = 0; i < 3; ++i) {
    child->AddListener(w.watchers[i], masks[i]);
    w.watchers[i]->Release();  // the child holds it
  }
  watched_.push_back(w);
}

void CDragLayout::OnChildRemoved(CElement* element, CElement* child) {
  if (child == nullptr) return;
  child->SetExcludeFromLayout(false);
  if (CFramedController* c = FramedOf(child)) {
    c->dragOn = 0;
    c->dragTracker.axisMode = AXIS_BOTH;
    child->SetReceivesPointer(c->resizeOn != 0 || c->flingOn != 0);
  } else {
    child->SetReceivesPointer(false);
  }
  const auto it = std::find_if(watched_.begin(), watched_.end(),
                               [child](const Watched& w) { return w.child == child; });
  if (it != watched_.end()) {
    for (CDragWatcher* watcher : it->watchers) {
      watcher->Detach();
      child->RemoveListener(watcher);
    }
    watched_.erase(it);
    --childCount_;
  }
  if (dragged_ == child) dragged_ = nullptr;
  if (element != nullptr) Layout(element);
}

void CDragLayout::TakeHome() {
  homeX_ = dragged_->GetX();
  homeY_ = dragged_->GetY();
  homeStale_ = 0;
}

// A pressed child comes to the front, so the last visible child is the one being dragged.
void CDragLayout::TrackDragged() {
  if (content_ == nullptr) return;
  CElement* last = nullptr;
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    if (c->GetVisible()) last = c;
  if (last == nullptr) return;
  if (last != dragged_) {
    dragged_ = last;
    TakeHome();
  } else if (swapped_ != 0 || homeStale_ != 0) {
    swapped_ = 0;
    TakeHome();
  }
}

// Only a child in the pointer's hold is watched: the layout and the screens place children too,
// and those moves are no drag.
bool CDragLayout::Dragging() const {
  if (dragged_ == nullptr || content_ == nullptr) return false;
  const CFramedController* c = FramedOf(dragged_);
  return c != nullptr && c->dragTracker.Captured();
}

void CDragLayout::WatchX() {
  if (Dragging()) OnWatchX();
}

void CDragLayout::WatchY() {
  if (Dragging()) OnWatchY();
}

// With `scrolled` the content may have moved up (or left) inside its view, and the far end of
// the range follows by as much.
bool CDragLayout::Clamp(DRAG_AXIS axis, int32_t margin, bool scrolled) {
  CElement& d = *dragged_;
  const int32_t c = Position(*content_, axis);
  const int32_t extent = Size(*content_, axis);
  const int32_t p = Position(d, axis);
  const int32_t size = Size(d, axis);
  const int32_t shift = scrolled ? std::abs(c) : 0;
  int32_t target = p;
  if (p < c + margin) {
    target = c + margin;
  } else if (c + extent - margin < p + size - shift) {
    target = shift + c + extent - margin - size;
  }
  if (target == p) return false;
  if (axis == DRAG_AXIS_X) {
    d.SetX(target);
  } else {
    d.SetY(target);
  }
  return true;
}

void CDragLayout::SwapIfPulled(DRAG_AXIS axis) {
  const CElement& d = *dragged_;
  const int32_t home = axis == DRAG_AXIS_X ? homeX_ : homeY_;
  const int32_t p = Position(d, axis);
  const int32_t half = Size(d, axis) / 2;
  if (p >= home + half) {
    Swap(axis, true, p + Size(d, axis));
  } else if (p + half <= home) {
    Swap(axis, false, p);
  }
}

void CDragLayout::Swap(DRAG_AXIS axis, bool forward, int32_t lead) {
  const int32_t home = axis == DRAG_AXIS_X ? homeX_ : homeY_;
  for (CElement* q = content_->GetFirstChild(); q != nullptr && q != dragged_;
       q = q->GetNextSibling()) {
    if (!q->GetVisible()) continue;
    const int32_t position = Position(*q, axis);
    const int32_t middle = position + Size(*q, axis) / 2;
    const bool pulledPast =
        forward ? position > home && lead >= middle : position < home && middle >= lead;
    if (!pulledPast) continue;
    swapX_ = q->GetX();
    swapY_ = q->GetY();
    swapped_ = 1;
    Place(*dragged_, swapX_, swapY_);
    Place(*q, homeX_, homeY_);
    return;
  }
}

void CDragLayout::SettleDragged() {
  if (dragged_ == nullptr) return;
  if (swapped_ != 0) {
    Place(*dragged_, swapX_, swapY_);
  } else {
    Place(*dragged_, homeX_, homeY_);
  }
}

std::vector<CElement*> CDragLayout::OrderAlong(DRAG_AXIS axis) const {
  std::vector<CElement*> order;
  if (content_ == nullptr) return order;
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    if (c->GetVisible()) order.push_back(c);
  // An insertion sort keeps children of equal position in sibling order.
  for (size_t i = 1; i < order.size(); ++i) {
    CElement* c = order[i];
    size_t j = i;
    for (; j > 0 && Position(*order[j - 1], axis) > Position(*c, axis); --j)
      order[j] = order[j - 1];
    order[j] = c;
  }
  return order;
}

}  // namespace gui::widgets
