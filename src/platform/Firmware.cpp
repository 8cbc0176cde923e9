#include "platform/Firmware.h"

namespace platform {
namespace {
FirmwareServices gServices;
uint32_t gBindings = 0;
}  // namespace

void BindFirmware(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  if (gServices.system != nullptr || system == nullptr) return;
  gServices = {image, system, system->BootServices, system->RuntimeServices, ++gBindings};
}

void UnbindFirmware() { gServices = {}; }

const FirmwareServices& Firmware() { return gServices; }

void* FindConfigurationTable(const EFI_GUID& guid) {
  const EFI_SYSTEM_TABLE& system = SystemTable();
  for (UINTN i = 0; i < system.NumberOfTableEntries; ++i) {
    if (system.ConfigurationTable[i].VendorGuid == guid)
      return system.ConfigurationTable[i].VendorTable;
  }
  return nullptr;
}

}  // namespace platform
