// The platform's pointer device: an absolute pointer over the screen with a button state
// code. The graphical front end starts only where the board installs it.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID POINTER_DEVICE_PROTOCOL_GUID = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

// What GetButtonState reports: one code for the button or wheel event of the last report.
enum POINTER_BUTTON_CODE : uint32_t {
  POINTER_CODE_NONE = 0,
  POINTER_CODE_RIGHT = 1,
  POINTER_CODE_MIDDLE = 4,
  POINTER_CODE_LEFT = 6,
  POINTER_CODE_WHEEL_UP = 7,
  POINTER_CODE_WHEEL_DOWN = 10,
};

// Report modes of SetReportMode.
inline constexpr uint32_t POINTER_MODE_OFF = 0;
inline constexpr uint32_t POINTER_MODE_ABSOLUTE = 3;  // positions on the range, buttons, wheel

// Speed levels of SetSpeed: how far one wheel notch counts.
inline constexpr uint32_t POINTER_SPEED_NORMAL = 2;

struct POINTER_DEVICE_PROTOCOL;
using PointerReserved = EFI_STATUS(EFIAPI*)(POINTER_DEVICE_PROTOCOL* self);

struct POINTER_DEVICE_PROTOCOL {
  EFI_STATUS(EFIAPI* Stop)(POINTER_DEVICE_PROTOCOL* self);  // 0: ends reports
  EFI_STATUS(EFIAPI* Poll)(POINTER_DEVICE_PROTOCOL* self);  // 1: takes in what arrived
  EFI_STATUS(EFIAPI* SetRange)(POINTER_DEVICE_PROTOCOL* self, uint32_t left, uint32_t top,
                               uint32_t right, uint32_t bottom);  // 2
  EFI_STATUS(EFIAPI* Resume)(POINTER_DEVICE_PROTOCOL* self);      // 3: after a boot attempt
  // 4: before a boot attempt, so that the booted program finds the device idle.
  EFI_STATUS(EFIAPI* Suspend)(POINTER_DEVICE_PROTOCOL* self);
  PointerReserved Reserved5;
  // 6: the position on the range; `wheel` the wheel's running count.
  EFI_STATUS(EFIAPI* GetPosition)(POINTER_DEVICE_PROTOCOL* self, int32_t* x, int32_t* y,
                                  int32_t* wheel);
  PointerReserved Reserved7;
  EFI_STATUS(EFIAPI* SetReportMode)(POINTER_DEVICE_PROTOCOL* self, uint32_t mode);    // 8
  EFI_STATUS(EFIAPI* GetButtonState)(POINTER_DEVICE_PROTOCOL* self, uint32_t* code);  // 9
  PointerReserved Reserved10[6];
  EFI_STATUS(EFIAPI* SetSpeed)(POINTER_DEVICE_PROTOCOL* self, uint32_t level);  // 16
  PointerReserved Reserved17[2];
  BOOLEAN(EFIAPI* IsPressed)(POINTER_DEVICE_PROTOCOL* self);  // 19: a button is held
};
static_assert(sizeof(POINTER_DEVICE_PROTOCOL) == 20 * 8);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, GetPosition) == 6 * 8);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, GetButtonState) == 9 * 8);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, SetSpeed) == 16 * 8);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, IsPressed) == 19 * 8);
