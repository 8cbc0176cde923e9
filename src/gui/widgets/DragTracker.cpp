#include "gui/widgets/DragTracker.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/TimeBase.h"
#include "platform/Hardware.h"

namespace gui::widgets {

CDragTracker::CDragTracker(const CDragTracker& other) : CMoveListener(other) { *this = other; }

CDragTracker& CDragTracker::operator=(const CDragTracker& other) {
  if (this == &other) return *this;
  const uint8_t captured = captured_;
  const int32_t slot = captureSlot_;
  target = other.target;
  axisMode = other.axisMode;
  minimumX = other.minimumX;
  minimumY = other.minimumY;
  maximumX = other.maximumX;
  maximumY = other.maximumY;
  scaledVertical = other.scaledVertical;
  pressX_ = other.pressX_;
  pressY_ = other.pressY_;
  offsetX_ = other.offsetX_;
  offsetY_ = other.offsetY_;
  previousTime_ = other.previousTime_;
  previousX_ = other.previousX_;
  previousY_ = other.previousY_;
  lastTime_ = other.lastTime_;
  lastX_ = other.lastX_;
  lastY_ = other.lastY_;
  samplesX_ = other.samplesX_;
  samplesY_ = other.samplesY_;
  sampleIndex_ = other.sampleIndex_;
  sampleCount_ = other.sampleCount_;
  releaseVelocityX_ = other.releaseVelocityX_;
  releaseVelocityY_ = other.releaseVelocityY_;
  // The capture belongs to the object that claimed it.
  captured_ = captured;
  captureSlot_ = slot;
  return *this;
}

// A tracker that goes while it follows the pointer must not be called afterwards.
CDragTracker::~CDragTracker() { ReleasePointerCapture(captureSlot_, this); }

void CDragTracker::Begin() {
  sampleIndex_ = 0;
  sampleCount_ = 0;
  if (target == nullptr) return;
  const CApplication& app = CApplication::Instance();
  pressX_ = static_cast<int32_t>(app.pointerX);
  pressY_ = static_cast<int32_t>(app.pointerY);
  offsetX_ = target->GetAbsoluteX() - pressX_;
  offsetY_ = target->GetAbsoluteY() - pressY_;
  if (captured_ == 0) captureSlot_ = ClaimPointerCapture(this);
  captured_ = captureSlot_ >= 0 ? 1 : 0;
}

void CDragTracker::Clamp(int32_t* x, int32_t* y) const {
  if (minimumX != NO_BOUND && *x < minimumX) *x = minimumX;
  if (minimumY != NO_BOUND && *y < minimumY) *y = minimumY;
  if (maximumX != NO_BOUND && *x > maximumX) *x = maximumX;
  if (maximumY != NO_BOUND && *y > maximumY) *y = maximumY;
}

void CDragTracker::Move(int32_t x, int32_t y) {
  if (captured_ != 0 && target != nullptr) {
    int32_t newX = x + offsetX_;
    int32_t newY = y + offsetY_;
    if (scaledVertical != 0)
      newY = pressY_ + offsetY_ + target->GetHeight() * (pressY_ - y) / kScaledVerticalDivisor;
    if (const CElement* parent = target->GetParent()) {
      newX -= parent->GetAbsoluteX();
      newY -= parent->GetAbsoluteY();
    }
    Clamp(&newX, &newY);
    if (axisMode == AXIS_X || axisMode == AXIS_BOTH) target->SetX(newX);
    if (axisMode == AXIS_Y || axisMode == AXIS_BOTH) target->SetY(newY);
  }
  Sample(x, y);
}

// Speeds in pixels per second between the last two moves; moves within one millisecond count
// one millisecond apart.
void CDragTracker::Sample(int32_t x, int32_t y) {
  previousTime_ = lastTime_;
  previousX_ = lastX_;
  previousY_ = lastY_;
  lastTime_ = platform::ReadTimeStampCounter();
  lastX_ = x;
  lastY_ = y;
  uint64_t ms = TscToMilliseconds(lastTime_ - previousTime_);
  if (ms == 0) ms = 1;
  const auto index = static_cast<size_t>(sampleIndex_);
  samplesX_[index] = static_cast<double>(lastX_ - previousX_) * 1000.0 / static_cast<double>(ms);
  samplesY_[index] = static_cast<double>(lastY_ - previousY_) * 1000.0 / static_cast<double>(ms);
  ++sampleCount_;
  sampleIndex_ = (sampleIndex_ + 1) % kSamples;
}

void CDragTracker::End() {
  ReleasePointerCapture(captureSlot_, this);
  captured_ = 0;
  captureSlot_ = -1;
  releaseVelocityX_ = 0;
  releaseVelocityY_ = 0;
  if (sampleCount_ < kSamples) return;
  const CApplication& app = CApplication::Instance();
  const int32_t dx = static_cast<int32_t>(app.pointerX) - pressX_;
  const int32_t dy = static_cast<int32_t>(app.pointerY) - pressY_;
  if (dx <= kThrowDistance && dx >= -kThrowDistance && dy <= kThrowDistance &&
      dy >= -kThrowDistance)
    return;
  double sumX = 0;
  double sumY = 0;
  for (size_t i = 0; i < kSamples; ++i) {
    sumX += samplesX_[i];
    sumY += samplesY_[i];
  }
  releaseVelocityX_ = sumX / kSamples;
  releaseVelocityY_ = sumY / kSamples;
}

}  // namespace gui::widgets
