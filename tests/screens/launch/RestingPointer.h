// A pointer device at rest that answers every slot the front end's launch calls, and counts
// the stops.
#pragma once

#include "engine/input/PointerDeviceProtocol.h"

namespace screens::test {

struct RestingPointer {
  POINTER_DEVICE_PROTOCOL protocol{};
  int stops = 0;
  RestingPointer() {
    protocol.Stop = Stop;
    protocol.Poll = Ok;
    protocol.SetRange = SetRange;
    protocol.GetPosition = GetPosition;
    protocol.SetReportMode = SetValue;
    protocol.GetButtonState = GetButtonState;
    protocol.SetSpeed = SetValue;
  }
  static EFI_STATUS EFIAPI Ok(POINTER_DEVICE_PROTOCOL*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Stop(POINTER_DEVICE_PROTOCOL* self) {
    ++reinterpret_cast<RestingPointer*>(self)->stops;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetRange(POINTER_DEVICE_PROTOCOL*, uint32_t, uint32_t, uint32_t,
                                    uint32_t) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y,
                                       int32_t* w) {
    *x = *y = *w = 0;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetValue(POINTER_DEVICE_PROTOCOL*, uint32_t) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
    *code = 0;
    return EFI_SUCCESS;
  }
};

}  // namespace screens::test
