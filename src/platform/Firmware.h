// The firmware's service tables as this image received them. Bound once, at image entry (or by
// the host's fake firmware); every module reaches the platform through these accessors.
#pragma once

#include "platform/uefi/SystemTable.h"

namespace platform {

struct FirmwareServices {
  EFI_HANDLE image = nullptr;
  EFI_SYSTEM_TABLE* system = nullptr;
  EFI_BOOT_SERVICES* boot = nullptr;
  EFI_RUNTIME_SERVICES* runtime = nullptr;
  // Counts the bindings. State that a module keeps about the firmware (a located interface, a
  // pool buffer) belongs to one binding; the host's tests bind a new fake for every case.
  uint32_t binding = 0;
};

// Binds the tables unless they are bound already; the first caller wins.
void BindFirmware(EFI_HANDLE image, EFI_SYSTEM_TABLE* system);
// Forgets the tables (host tests start each case from nothing).
void UnbindFirmware();
const FirmwareServices& Firmware();

inline EFI_BOOT_SERVICES& BootServices() { return *Firmware().boot; }
inline EFI_RUNTIME_SERVICES& RuntimeServices() { return *Firmware().runtime; }
inline EFI_SYSTEM_TABLE& SystemTable() { return *Firmware().system; }
inline EFI_HANDLE ImageHandle() { return Firmware().image; }

// Locates the first instance of a protocol; null when none is installed.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid) {
  void* interface = nullptr;
  if (EFI_ERROR(BootServices().LocateProtocol(&guid, nullptr, &interface))) return nullptr;
  return static_cast<Protocol*>(interface);
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* interface = nullptr;
  if (handle == nullptr || EFI_ERROR(BootServices().HandleProtocol(handle, &guid, &interface)))
    return nullptr;
  return static_cast<Protocol*>(interface);
}

// The vendor table of the system table's configuration table with this GUID, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

}  // namespace platform
