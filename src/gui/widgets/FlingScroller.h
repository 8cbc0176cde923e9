// Carries a drag on after the release: the element glides on with the pointer's speed and
// slows down evenly until it stops, optionally on a grid, never past its bounds.
#pragma once

#include <cstdint>

#include "gui/widgets/Animation.h"
#include "gui/widgets/DragTracker.h"

namespace gui::widgets {

class CFlingScroller final : public CAnimationTarget {
 public:
  static constexpr float kDeceleration = 1400.0f;  // px/s²
  static constexpr double kMinimumSeconds = 0.5;

  explicit CFlingScroller(int32_t axisMode);
  CFlingScroller(const CFlingScroller&) = delete;
  CFlingScroller& operator=(const CFlingScroller&) = delete;
  ~CFlingScroller() = default;

  // The element scrolled, which the embedded drag tracker moves as well.
  void SetTarget(CElement* element);
  CElement* Target() const { return target_; }

  void OnPress();
  void Fling();
  void OnStep(uint32_t targetId, double eased) override;

  CDragTracker& Tracker() { return tracker_; }
  CAnimation& Animation() { return animation_; }
  int32_t EndX() const { return endX_; }
  int32_t EndY() const { return endY_; }

  int32_t axisMode;
  float deceleration = kDeceleration;
  int32_t minimumX = NO_BOUND;
  int32_t maximumX = NO_BOUND;
  int32_t minimumY = NO_BOUND;
  int32_t maximumY = NO_BOUND;
  uint8_t snapping = 1;
  int32_t gridX = 0;
  int32_t gridY = 0;
  EasingFunction easing = EaseOutQuad;

 private:
  int32_t RestingPlace(int32_t start, int32_t velocity, double seconds, int32_t grid) const;

  CDragTracker tracker_;
  CAnimation animation_;
  CElement* target_ = nullptr;
  int32_t startX_ = 0;
  int32_t startY_ = 0;
  int32_t endX_ = 0;
  int32_t endY_ = 0;
};

}  // namespace gui::widgets
