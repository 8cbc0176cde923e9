#include "screens/launch/PointerInput.h"

namespace screens {
namespace {

CursorHitTest gCursorHitTest = nullptr;

// Positions reach the application unsigned: a reading off the range is pinned to its edge.
uint32_t Clamp(int32_t value, uint32_t limit) {
  if (value < 0) return 0;
  if (limit != 0 && static_cast<uint32_t>(value) >= limit) return limit - 1;
  return static_cast<uint32_t>(value);
}

}  // namespace

void CPointerInput::SetCursorHitTest(CursorHitTest test) { gCursorHitTest = test; }

CPointerInput::CPointerInput(POINTER_DEVICE_PROTOCOL* device, uint32_t width, uint32_t height)
    : device_(device), width_(width), height_(height) {
  if (device_ == nullptr) return;
  int32_t wheel = 0;
  device_->Poll(device_);
  device_->GetPosition(device_, &lastX_, &lastY_, &wheel);
  device_->GetButtonState(device_, &lastCode_);
}

EFI_STATUS CPointerInput::Read(gui::APP_POINTER_STATE* state) {
  if (device_ == nullptr) return EFI_NOT_STARTED;
  int32_t x = 0;
  int32_t y = 0;
  int32_t wheel = 0;
  device_->Poll(device_);
  device_->GetPosition(device_, &x, &y, &wheel);
  *state = {Clamp(x, width_), Clamp(y, height_), 0, 0, 0, 0, 0};
  if (gCursorHitTest != nullptr && gCursorHitTest(x, y)) {
    lastX_ = x;
    lastY_ = y;
    lastCode_ = POINTER_CODE_NONE;
    return EFI_SUCCESS;
  }
  uint32_t code = POINTER_CODE_NONE;
  device_->GetButtonState(device_, &code);
  if (x == lastX_ && y == lastY_ && code == lastCode_) return EFI_NOT_READY;
  lastX_ = x;
  lastY_ = y;
  lastCode_ = code;
  switch (code) {
    case POINTER_CODE_LEFT:
      state->left = 1;
      break;
    case POINTER_CODE_RIGHT:
      state->right = 1;
      break;
    case POINTER_CODE_MIDDLE:
      state->middle = 1;
      break;
    case POINTER_CODE_WHEEL_UP:
      state->wheelUp = 1;
      break;
    case POINTER_CODE_WHEEL_DOWN:
      state->wheelDown = 1;
      break;
    default:
      break;  // a plain move
  }
  return EFI_SUCCESS;
}

}  // namespace screens
