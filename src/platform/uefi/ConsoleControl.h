// The console control interface: switches the screen between text and graphics.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID CONSOLE_CONTROL_PROTOCOL_GUID = {
    0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

enum CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
  ConsoleControlScreenText = 0,
  ConsoleControlScreenGraphics = 1,
};

struct CONSOLE_CONTROL_PROTOCOL {
  EFI_STATUS(EFIAPI* GetMode)(CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_CONTROL_SCREEN_MODE* mode,
                              BOOLEAN* graphicsSupported, BOOLEAN* stdInLocked);
  EFI_STATUS(EFIAPI* SetMode)(CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_CONTROL_SCREEN_MODE mode);
  EFI_STATUS(EFIAPI* LockStdIn)(CONSOLE_CONTROL_PROTOCOL* self, char16_t* password);
};
