#include "gui/widgets/FlingScroller.h"

#include <algorithm>
#include <cmath>

#include "gui/elements/Element.h"

namespace gui::widgets {

CFlingScroller::CFlingScroller(int32_t axisMode) : axisMode(axisMode), tracker_(nullptr, axisMode) {
  animation_.SetTarget(this, 0);
}

void CFlingScroller::SetTarget(CElement* element) {
  target_ = element;
  tracker_.target = element;
}

void CFlingScroller::OnPress() {
  animation_.Stop();
  tracker_.Begin();
}

// Where the element stops under the deceleration (start + v·|v| / 2d), rounded to the grid
// away from the start when snapping.
int32_t CFlingScroller::RestingPlace(int32_t start, int32_t velocity, double seconds,
                                     int32_t grid) const {
  const double sign = velocity < 0 ? -1.0 : 1.0;
  int32_t end = static_cast<int32_t>(start + velocity * seconds -
                                     sign * deceleration * seconds * seconds / 2);
  if (snapping != 0 && grid != 0) {
    const int32_t g = velocity < 0 ? -std::abs(grid) : std::abs(grid);
    end = g * ((end + g / 2) / g);
  }
  return end;
}

void CFlingScroller::Fling() {
  tracker_.End();
  const auto vx = static_cast<int32_t>(tracker_.ReleaseVelocityX());
  const auto vy = static_cast<int32_t>(tracker_.ReleaseVelocityY());
  if ((axisMode == AXIS_X && vx == 0) || (axisMode == AXIS_Y && vy == 0) ||
      (axisMode == AXIS_BOTH && vx == 0 && vy == 0) || target_ == nullptr)
    return;
  const double tx = std::abs(vx) / static_cast<double>(deceleration);
  const double ty = std::abs(vy) / static_cast<double>(deceleration);
  const double t = std::max({tx, ty, kMinimumSeconds});
  startX_ = target_->GetX();
  startY_ = target_->GetY();
  endX_ = RestingPlace(startX_, vx, tx, gridX);
  endY_ = RestingPlace(startY_, vy, ty, gridY);
  animation_.Stop();
  animation_.SetDuration(static_cast<uint32_t>(t * 1000));
  animation_.SetEasing(easing);
  animation_.Start();
}

void CFlingScroller::OnStep(uint32_t, double eased) {
  if (target_ == nullptr) return;
  auto x = static_cast<int32_t>(startX_ + (endX_ - startX_) * eased);
  auto y = static_cast<int32_t>(startY_ + (endY_ - startY_) * eased);
  if (minimumX != NO_BOUND && x < minimumX) x = minimumX;
  if (maximumX != NO_BOUND && x > maximumX) x = maximumX;
  if (minimumY != NO_BOUND && y < minimumY) y = minimumY;
  if (maximumY != NO_BOUND && y > maximumY) y = maximumY;
  if (axisMode == AXIS_X || axisMode == AXIS_BOTH) target_->SetX(x);
  if (axisMode == AXIS_Y || axisMode == AXIS_BOTH) target_->SetY(y);
}

}  // namespace gui::widgets
