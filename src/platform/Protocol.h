// Owners for protocol interfaces: one this image installed, and one it opened.
#pragma once

#include <utility>

#include "platform/Firmware.h"

namespace platform {

// An interface this image installed on a handle; uninstalled when the owner goes, unless the
// owner was told to keep it.
class InstalledProtocol {
 public:
  InstalledProtocol() = default;
  InstalledProtocol(const InstalledProtocol&) = delete;
  InstalledProtocol& operator=(const InstalledProtocol&) = delete;
  InstalledProtocol(InstalledProtocol&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)),
        guid_(other.guid_),
        interface_(std::exchange(other.interface_, nullptr)) {}
  InstalledProtocol& operator=(InstalledProtocol&& other) noexcept {
    if (this != &other) {
      Uninstall();
      handle_ = std::exchange(other.handle_, nullptr);
      guid_ = other.guid_;
      interface_ = std::exchange(other.interface_, nullptr);
    }
    return *this;
  }
  ~InstalledProtocol() { Uninstall(); }

  // Installs on *handle (a new handle when *handle is null, which then receives it).
  EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID& guid, void* interface);
  EFI_STATUS Uninstall();
  // Leaves the interface installed for the life of the driver.
  void Keep() {
    handle_ = nullptr;
    interface_ = nullptr;
  }

  bool installed() const { return handle_ != nullptr; }
  EFI_HANDLE handle() const { return handle_; }

 private:
  EFI_HANDLE handle_ = nullptr;
  EFI_GUID guid_{};
  void* interface_ = nullptr;
};

// Installs a null interface under the GUID on a new handle and removes it at once, so that every
// protocol-notify event registered for that GUID fires.
EFI_STATUS SignalProtocol(const EFI_GUID& guid);

}  // namespace platform
