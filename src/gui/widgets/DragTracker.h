// Moves an element with the pointer between a press and its release, within optional bounds,
// and measures the pointer's speed over the last five moves so that a fling can carry on.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/PointerCapture.h"

namespace gui {
class CElement;
}

namespace gui::widgets {

enum AXIS_MODE : int32_t {
  AXIS_X = 0,
  AXIS_Y = 1,
  AXIS_BOTH = 2,
};

// −1 leaves a side of the bounds open.
inline constexpr int32_t NO_BOUND = -1;

class CDragTracker final : public CMoveListener {
 public:
  static constexpr int32_t kSamples = 5;
  // A release nearer than this to the press, on both axes, is no throw.
  static constexpr int32_t kThrowDistance = 10;
  // The divisor of the scaled vertical drag.
  static constexpr int32_t kScaledVerticalDivisor = 456;

  CDragTracker() = default;
  explicit CDragTracker(CElement* target, int32_t axisMode = AXIS_BOTH)
      : target(target), axisMode(axisMode) {}
  // A copy is a snapshot: it is never captured, whatever the original is.
  CDragTracker(const CDragTracker& other);
  CDragTracker& operator=(const CDragTracker& other);
  ~CDragTracker();

  void Begin();
  void Move(int32_t x, int32_t y);
  void End();
  void OnPointerMove(uint32_t x, uint32_t y, uint32_t) override {
    Move(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }

  bool Captured() const { return captured_ != 0; }
  int32_t CaptureSlot() const { return captureSlot_; }
  double ReleaseVelocityX() const { return releaseVelocityX_; }
  double ReleaseVelocityY() const { return releaseVelocityY_; }
  int32_t SampleCount() const { return sampleCount_; }

  CElement* target = nullptr;
  int32_t axisMode = AXIS_BOTH;
  int32_t minimumX = NO_BOUND;
  int32_t minimumY = NO_BOUND;
  int32_t maximumX = NO_BOUND;
  int32_t maximumY = NO_BOUND;
  uint8_t scaledVertical = 0;  // vertical movement inverted and scaled by the target's height

 private:
  void Sample(int32_t x, int32_t y);
  void Clamp(int32_t* x, int32_t* y) const;

  uint8_t captured_ = 0;
  int32_t captureSlot_ = -1;
  int32_t pressX_ = 0;
  int32_t pressY_ = 0;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
  uint64_t previousTime_ = 0;
  int32_t previousX_ = 0;
  int32_t previousY_ = 0;
  uint64_t lastTime_ = 0;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
  std::array<double, kSamples> samplesX_{};
  std::array<double, kSamples> samplesY_{};
  int32_t sampleIndex_ = 0;
  int32_t sampleCount_ = 0;
  double releaseVelocityX_ = 0;
  double releaseVelocityY_ = 0;
};

}  // namespace gui::widgets
