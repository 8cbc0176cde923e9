// What the two drag-to-reorder layouts share: every child they are given becomes draggable and
// is watched while it moves; the dragged child swaps places with a neighbour once it has been
// pulled more than half its size towards it, and the order of the children is read back from
// their positions when the pointer lets go.
//
// The watchers run from the update queue's flush, once per main-loop pass however often the
// child moved, and again after a swap moved it. A child that leaves the layout takes its
// watchers with it and no longer counts.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/elements/Layout.h"

namespace gui {
class CElement;
}

namespace gui::widgets {

class CDragWatcher;

enum DRAG_AXIS : int32_t {
  DRAG_AXIS_X = 0,
  DRAG_AXIS_Y = 1,
};

class CDragLayout : public CLayout {
 public:
  CDragLayout(const CDragLayout&) = delete;
  CDragLayout& operator=(const CDragLayout&) = delete;

  void OnChildAdded(CElement* element, CElement* child) override;
  void OnChildRemoved(CElement* element, CElement* child) override;
  void Retain() override { ++refCount_; }
  void Release() override;

  // The watchers' work, by the change they follow.
  void WatchX();
  void WatchY();
  void TrackDragged();

  // Puts the dragged child back into its slot after the pointer let go.
  void SettleDragged();
  // The visible children sorted along the axis (sibling order on ties).
  std::vector<CElement*> OrderAlong(DRAG_AXIS axis) const;

  CElement* Dragged() const { return dragged_; }
  // True while the dragged child is in the pointer's hold.
  bool Dragging() const;
  int32_t ChildCount() const { return childCount_; }
  int32_t HomeX() const { return homeX_; }
  int32_t HomeY() const { return homeY_; }

 protected:
  CDragLayout() = default;
  virtual ~CDragLayout();

  // The layout's own watching along each axis.
  virtual void OnWatchX() = 0;
  virtual void OnWatchY() = 0;
  virtual void OnChildJoined(CElement*) {}
  // Whether a child that joins is taken as home at once.
  virtual bool HomeOnJoin() const { return false; }

  // Keeps the dragged child between the margins along the axis; true when it had to move.
  bool Clamp(DRAG_AXIS axis, int32_t margin, bool scrolled);
  // Swaps the dragged child with the first neighbour it has been pulled past the middle of.
  void SwapIfPulled(DRAG_AXIS axis);
  void TakeHome();
  // The children were placed again: the next press takes its home afresh.
  void Placed() { homeStale_ = 1; }

  CElement* dragged_ = nullptr;
  CElement* content_ = nullptr;
  int32_t homeX_ = 0;
  int32_t homeY_ = 0;
  int32_t swapX_ = 0;
  int32_t swapY_ = 0;
  uint8_t homeStale_ = 1;
  uint8_t swapped_ = 0;
  int32_t childCount_ = 0;

 private:
  struct Watched {
    CElement* child;
    CDragWatcher* watchers[3];
  };
  void Swap(DRAG_AXIS axis, bool forward, int32_t lead);

  std::vector<Watched> watched_;
  int32_t refCount_ = 1;
};

}  // namespace gui::widgets
