// The front end's pointer source: the platform's pointer device read once per main-loop pass.
// A report goes out only when the position or the button code changed since the last one.
#pragma once

#include <cstdint>

#include "engine/input/PointerDeviceProtocol.h"
#include "gui/runtime/AppInterfaces.h"

namespace screens {

// Tells whether a point lies inside the firmware cursor's own window, where the pointer belongs
// to the cursor and reports a plain move.
using CursorHitTest = bool (*)(int32_t x, int32_t y);

class CPointerInput final : public gui::IPointerDevice {
 public:
  // Reads the start position and button code from the device; a null device reads nothing.
  CPointerInput(POINTER_DEVICE_PROTOCOL* device, uint32_t width, uint32_t height);

  // SUCCESS with a new report, NOT_READY when nothing changed, NOT_STARTED without a device.
  EFI_STATUS Read(gui::APP_POINTER_STATE* state) override;
  void Refresh() override {}

  POINTER_DEVICE_PROTOCOL* Device() const { return device_; }
  static void SetCursorHitTest(CursorHitTest test);

 private:
  POINTER_DEVICE_PROTOCOL* device_;
  uint32_t lastCode_ = 0;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
  uint32_t width_;
  uint32_t height_;
};

}  // namespace screens
