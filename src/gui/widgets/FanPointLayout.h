// The points of a fan curve in the fan graph: each point widget is draggable, and while one is
// dragged its neighbours keep the curve in order: temperatures stay 5 degrees apart and within
// their neighbours, and duties never fall from left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/elements/Layout.h"

namespace gui {
class CElement;
}

namespace gui::widgets {

class CFanWatcher;

inline constexpr int32_t FAN_GRAPH_WIDTH = 495;
inline constexpr int32_t FAN_GRAPH_HEIGHT = 246;

// Graph pixels and what they read: degrees along x, duty percent up y.
int32_t TemperatureOfX(int32_t x);
int32_t XOfTemperature(int32_t t);
int32_t DutyOfY(int32_t y);

class CFanPointLayout final : public CLayout {
 public:
  static constexpr size_t kMaxPoints = 11;

  // With one reference, the creator's.
  CFanPointLayout() = default;
  CFanPointLayout(const CFanPointLayout&) = delete;
  CFanPointLayout& operator=(const CFanPointLayout&) = delete;

  void Layout(CElement*) override {}  // the fan page places the points
  void OnChildAdded(CElement* element, CElement* child) override;
  void OnChildRemoved(CElement* element, CElement* child) override;
  void Retain() override { ++refCount_; }
  void Release() override;

  void WatchX();
  void WatchY();

  const std::vector<CElement*>& Points() const { return points_; }
  CElement* Content() const { return content_; }
  uint8_t editable = 1;

 private:
  ~CFanPointLayout();
  // The point being dragged: the content's last child, when it is a visible point.
  int32_t DraggedIndex() const;
  void AfterWatch(int32_t index);

  CElement* content_ = nullptr;
  std::vector<CElement*> points_;
  std::vector<CFanWatcher*> watchers_;  // two a point, in the points' order
  int32_t refCount_ = 1;
};

}  // namespace gui::widgets
