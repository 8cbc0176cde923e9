#include "gui/widgets/ResizeTracker.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"

namespace gui::widgets {
namespace {

int32_t Limit(int32_t value, int32_t minimum, int32_t maximum) {
  if (minimum != NO_BOUND && value < minimum) value = minimum;
  if (maximum != NO_BOUND && value > maximum) value = maximum;
  return value;
}

}  // namespace

void CResizeTracker::Begin() {
  if (target == nullptr) return;
  const CApplication& app = CApplication::Instance();
  pressX_ = static_cast<int32_t>(app.pointerX);
  pressY_ = static_cast<int32_t>(app.pointerY);
  pressWidth_ = target->GetWidth();
  pressHeight_ = target->GetHeight();
  if (captured_ == 0) captureSlot_ = ClaimPointerCapture(this);
  captured_ = captureSlot_ >= 0 ? 1 : 0;
}

void CResizeTracker::Move(int32_t x, int32_t y) {
  if (captured_ == 0 || target == nullptr) return;
  const int32_t width = Limit(pressWidth_ + (x - pressX_), minimumWidth, maximumWidth);
  const int32_t height = Limit(pressHeight_ + (y - pressY_), minimumHeight, maximumHeight);
  if (axisMode == AXIS_X || axisMode == AXIS_BOTH) target->SetWidth(width);
  if (axisMode == AXIS_Y || axisMode == AXIS_BOTH) target->SetHeight(height);
}

void CResizeTracker::End() {
  ReleasePointerCapture(captureSlot_, this);
  captured_ = 0;
  captureSlot_ = -1;
}

}  // namespace gui::widgets
