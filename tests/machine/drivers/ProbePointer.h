// The pointer reader of the front end, reduced to what the probes need: one event per change
// of position or button code.
#pragma once

#include <cstdint>

#include "engine/input/PointerDeviceProtocol.h"
#include "gui/cursor/CursorGlue.h"
#include "gui/runtime/AppInterfaces.h"

namespace probes {

class DevicePointer final : public gui::IPointerDevice {
 public:
  explicit DevicePointer(POINTER_DEVICE_PROTOCOL* device) : device_(device) {}

  EFI_STATUS Read(gui::APP_POINTER_STATE* state) override {
    device_->Poll(device_);
    int32_t x = 0, y = 0, wheel = 0;
    uint32_t code = 0;
    if (EFI_ERROR(device_->GetPosition(device_, &x, &y, &wheel)) ||
        EFI_ERROR(device_->GetButtonState(device_, &code)))
      return EFI_NOT_READY;
    // Inside the firmware cursor's window the position counts but the buttons are the
    // cursor service's.
    if (gui::CursorWindowContains(static_cast<uint32_t>(x), static_cast<uint32_t>(y))) code = 0;
    if (x == x_ && y == y_ && code == code_) return EFI_NOT_READY;
    x_ = x;
    y_ = y;
    code_ = code;
    *state = {};
    state->x = static_cast<uint32_t>(x);
    state->y = static_cast<uint32_t>(y);
    state->left = code == POINTER_CODE_LEFT;
    state->right = code == POINTER_CODE_RIGHT;
    state->middle = code == POINTER_CODE_MIDDLE;
    state->wheelUp = code == POINTER_CODE_WHEEL_UP;
    state->wheelDown = code == POINTER_CODE_WHEEL_DOWN;
    return EFI_SUCCESS;
  }
  void Refresh() override {}

 private:
  POINTER_DEVICE_PROTOCOL* device_;
  int32_t x_ = -1;
  int32_t y_ = -1;
  uint32_t code_ = 0;
};

}  // namespace probes
