/*
 * Publishes a console-control protocol backed by one static record. The screen mode is bookkeeping
 * only: SetMode stores it and GetMode hands it back, and neither touches the display.
 * InstallConsoleControl fills the record before publishing it, since callers may use it from then
 * on.
 */
#include "board/console/ConsoleControl.h"

#include "platform/Firmware.h"
#include "platform/uefi/ConsoleControl.h"
#include "platform/uefi/GraphicsOutput.h"

namespace {

struct ConsoleControl {
  CONSOLE_CONTROL_PROTOCOL protocol;
  CONSOLE_CONTROL_SCREEN_MODE mode;
};
ConsoleControl gControl;

EFI_STATUS EFIAPI GetMode(CONSOLE_CONTROL_PROTOCOL*, CONSOLE_CONTROL_SCREEN_MODE* mode,
                          BOOLEAN* graphicsExists, BOOLEAN* stdInLocked) {
  if (mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = gControl.mode;
  // Looked up on each call, so a graphics output installed later is still noticed.
  if (graphicsExists != nullptr) {
    *graphicsExists = platform::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
                          EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID) != nullptr;
  }
  if (stdInLocked != nullptr) *stdInLocked = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(CONSOLE_CONTROL_PROTOCOL*, CONSOLE_CONTROL_SCREEN_MODE mode) {
  // Any other value is refused and leaves the stored mode as it was.
  if (mode != CONSOLE_CONTROL_SCREEN_TEXT && mode != CONSOLE_CONTROL_SCREEN_GRAPHICS)
    return EFI_INVALID_PARAMETER;
  gControl.mode = mode;
  return EFI_SUCCESS;
}

// The board's console input has no password lock.
EFI_STATUS EFIAPI LockStdIn(CONSOLE_CONTROL_PROTOCOL*, const char16_t*) { return EFI_UNSUPPORTED; }

}  // namespace

EFI_STATUS InstallConsoleControl() {
  gControl.protocol = {GetMode, SetMode, LockStdIn};
  gControl.mode = CONSOLE_CONTROL_SCREEN_TEXT;
  // A null handle makes the firmware create a new one for the interface.
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(
      &handle, &CONSOLE_CONTROL_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gControl.protocol);
}
