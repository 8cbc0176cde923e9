// The board's console driver: what the platform's own console stack lacks and the setup
// engine needs, dispatched from the volume before the engine.
#include "board/console/ConsoleControl.h"
#include "board/console/GraphicsModeOrder.h"
#include "board/console/KeyCodeInput.h"
#include "board/console/PointerDevice.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_STATUS control = InstallConsoleControl();
  platform::TraceHex("board: console control, status ", control);
  EFI_STATUS keys = InstallKeyCodeInput();
  platform::TraceHex("board: key-code input, status ", keys);
  EFI_STATUS pointer = InstallPointerDevice();
  platform::TraceHex("board: pointer device, status ", pointer);
  platform::TraceHex(
      "board: graphics modes, status ",
      ListGraphicsModeFirst(kDesignModeHeight,
                            "board: graphics mode 1024 x 768 listed first, was mode "));
  // Each interface alone is of use; the driver stays while one of them is installed.
  return EFI_ERROR(control) && EFI_ERROR(keys) && EFI_ERROR(pointer) ? control : EFI_SUCCESS;
}
