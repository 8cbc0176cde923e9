// A test driver dispatched after the engine from the same volume: it asks for Boot0002 as the
// next boot, as an operating system does before it restarts into another one.
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Guids.h"

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  uint16_t next = 2;
  EFI_STATUS status = platform::RuntimeServices().SetVariable(
      u"BootNext", &EFI_GLOBAL_VARIABLE_GUID,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
      sizeof(next), &next);
  platform::TraceHex("probe: BootNext written, status ", status);
  return EFI_SUCCESS;
}
