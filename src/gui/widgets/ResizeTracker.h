// Changes an element's size with the pointer between a press and its release, within optional
// limits.
#pragma once

#include <cstdint>

#include "gui/widgets/DragTracker.h"

namespace gui::widgets {

class CResizeTracker final : public CMoveListener {
 public:
  CResizeTracker() = default;
  explicit CResizeTracker(CElement* target, int32_t axisMode = AXIS_BOTH)
      : target(target), axisMode(axisMode) {}
  CResizeTracker(const CResizeTracker&) = delete;
  CResizeTracker& operator=(const CResizeTracker&) = delete;
  ~CResizeTracker() { ReleasePointerCapture(captureSlot_, this); }

  void Begin();
  void Move(int32_t x, int32_t y);
  void End();
  void OnPointerMove(uint32_t x, uint32_t y, uint32_t) override {
    Move(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }
  bool Captured() const { return captured_ != 0; }

  CElement* target = nullptr;
  int32_t axisMode = AXIS_BOTH;
  int32_t minimumWidth = NO_BOUND;
  int32_t minimumHeight = NO_BOUND;
  int32_t maximumWidth = NO_BOUND;
  int32_t maximumHeight = NO_BOUND;

 private:
  uint8_t captured_ = 0;
  int32_t captureSlot_ = -1;
  int32_t pressX_ = 0;
  int32_t pressY_ = 0;
  int32_t pressWidth_ = 0;
  int32_t pressHeight_ = 0;
};

}  // namespace gui::widgets
