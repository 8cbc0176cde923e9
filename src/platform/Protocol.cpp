#include "platform/Protocol.h"

namespace platform {

EFI_STATUS InstalledProtocol::Install(EFI_HANDLE* handle, const EFI_GUID& guid, void* interface) {
  Uninstall();
  EFI_STATUS status =
      BootServices().InstallProtocolInterface(handle, &guid, EFI_NATIVE_INTERFACE, interface);
  if (EFI_ERROR(status)) return status;
  handle_ = *handle;
  guid_ = guid;
  interface_ = interface;
  return status;
}

EFI_STATUS InstalledProtocol::Uninstall() {
  // Without boot services (after the firmware went away) there is nothing left to remove from.
  if (handle_ == nullptr || Firmware().boot == nullptr) return EFI_SUCCESS;
  EFI_STATUS status = BootServices().UninstallProtocolInterface(handle_, &guid_, interface_);
  handle_ = nullptr;
  interface_ = nullptr;
  return status;
}

EFI_STATUS SignalProtocol(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status =
      BootServices().InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr);
  if (EFI_ERROR(status)) return status;
  return BootServices().UninstallProtocolInterface(handle, &guid, nullptr);
}

}  // namespace platform
