// The image entry point of every firmware image built here.
#include "platform/Firmware.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/runtime/StaticObjects.h"

extern "C" EFI_STATUS EFIAPI EfiMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  platform::BindFirmware(image, system);
  platform::runtime::RunConstructors();
  EFI_STATUS status = ModuleEntry(image, system);
  if (EFI_ERROR(status)) platform::runtime::RunDestructors();
  return status;
}
