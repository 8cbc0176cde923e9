// The boot target of the boot benchmark: it notes the time stamp counter as soon as it runs and
// turns the machine off. Under the emulator's instruction counting the counter advances one
// tick per instruction, so the difference to the boot manager's start is its cost.
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  platform::TraceHex("boot bench: target started at tsc ", platform::ReadTimeStampCounter());
  platform::RuntimeServices().ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}
