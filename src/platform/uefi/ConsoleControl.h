// Console control: switches the console between its text and graphics screens.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID CONSOLE_CONTROL_PROTOCOL_GUID = {
    0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

enum CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
  CONSOLE_CONTROL_SCREEN_TEXT = 0,
  CONSOLE_CONTROL_SCREEN_GRAPHICS = 1,
};

struct CONSOLE_CONTROL_PROTOCOL {
  EFI_STATUS(EFIAPI* GetMode)(CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_CONTROL_SCREEN_MODE* mode,
                              BOOLEAN* graphicsExists, BOOLEAN* stdInLocked);
  EFI_STATUS(EFIAPI* SetMode)(CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_CONTROL_SCREEN_MODE mode);
  EFI_STATUS(EFIAPI* LockStdIn)(CONSOLE_CONTROL_PROTOCOL* self, const char16_t* password);
};
