#include "engine/entry/SetupEngine.h"

#include "platform/Firmware.h"
#include "platform/Trace.h"

EFI_STATUS InitializeSetupEngine(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  platform::BindFirmware(image, system);
  platform::Trace("lumo: engine entry\n");
  return EFI_SUCCESS;
}

EFI_STATUS ReleaseEngineResources(EFI_STATUS status) { return status; }
