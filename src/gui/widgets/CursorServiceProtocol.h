// The platform's firmware mouse cursor service: it owns a window on the screen (a position and
// a size it reports), draws the window's content through a graphics output it is given, and
// takes pointer input inside that window through a pointer source it is given. The front end
// shows that content in a framed window of its own element tree.
#pragma once

#include <cstddef>

#include "engine/input/PointerDeviceProtocol.h"
#include "platform/uefi/Base.h"
#include "platform/uefi/GraphicsOutput.h"

inline constexpr EFI_GUID CURSOR_SERVICE_PROTOCOL_GUID = {
    0x96FD60F3, 0x0BC8, 0x4A11, {0x84, 0xF1, 0x2E, 0xB1, 0xCB, 0x5B, 0xA5, 0xA3}};

// Input modes of SetInputMode: how the service takes pointer input while a text is edited.
inline constexpr uint32_t CURSOR_INPUT_OFF = 0;
inline constexpr uint32_t CURSOR_INPUT_LINE = 1;
inline constexpr uint32_t CURSOR_INPUT_TEXT = 3;

struct CURSOR_SERVICE_PROTOCOL;
using CursorServiceCall = EFI_STATUS(EFIAPI*)(CURSOR_SERVICE_PROTOCOL* self);

struct CURSOR_SERVICE_PROTOCOL {
  CursorServiceCall Start;  // once the pointer source and the graphics output are given
  CursorServiceCall Reserved1[2];
  CursorServiceCall Show;
  CursorServiceCall Hide;
  CursorServiceCall Reserved5[2];
  EFI_STATUS(EFIAPI* SetInputMode)(CURSOR_SERVICE_PROTOCOL* self, uint32_t mode);
  EFI_STATUS(EFIAPI* GetSize)(CURSOR_SERVICE_PROTOCOL* self, uint32_t* width, uint32_t* height);
  // The leading argument is always 0.
  EFI_STATUS(EFIAPI* MoveTo)(CURSOR_SERVICE_PROTOCOL* self, uint32_t zero, uint32_t y, uint32_t x);
  EFI_STATUS(EFIAPI* GetPosition)(CURSOR_SERVICE_PROTOCOL* self, uint32_t zero, uint32_t* y,
                                  uint32_t* x);
  EFI_STATUS(EFIAPI* SetPointerSource)(CURSOR_SERVICE_PROTOCOL* self,
                                       POINTER_DEVICE_PROTOCOL* source);
  BOOLEAN Shown;  // true while the window is shown
  uint8_t Padding[7];
  CursorServiceCall Stop;
  EFI_STATUS(EFIAPI* SetGraphicsOutput)(CURSOR_SERVICE_PROTOCOL* self,
                                        EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t flag);
  CursorServiceCall Reserved15;
  // Fills the caller's buffer of width x height 32-bit pixels with the window's content.
  EFI_STATUS(EFIAPI* ReadPixels)(CURSOR_SERVICE_PROTOCOL* self, uint32_t** pixels);
};
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, Show) == 0x18);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, Hide) == 0x20);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, SetInputMode) == 0x38);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, GetSize) == 0x40);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, MoveTo) == 0x48);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, GetPosition) == 0x50);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, SetPointerSource) == 0x58);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, Shown) == 0x60);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, Stop) == 0x68);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, SetGraphicsOutput) == 0x70);
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, ReadPixels) == 0x80);
