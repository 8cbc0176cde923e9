// State that a module keeps about the firmware it runs on: a located interface, a pool buffer,
// a flag the platform set. It starts over (from its default value, without releasing anything)
// when the firmware has been bound anew, because what it held belonged to the firmware before.
// On the machine the firmware is bound once; the host's tests bind a new fake for every case.
#pragma once

#include "platform/Firmware.h"

namespace platform {

template <typename T>
class PerBinding {
 public:
  constexpr PerBinding() = default;

  T& Get() {
    uint32_t current = Firmware().binding;
    if (binding_ != current) {
      value_ = T{};
      binding_ = current;
    }
    return value_;
  }
  T* operator->() { return &Get(); }

 private:
  T value_{};
  uint32_t binding_ = 0;
};

// An interface located on first use and kept; a failed location is tried again at the next call.
template <typename Protocol>
class LocatedProtocol {
 public:
  explicit constexpr LocatedProtocol(const EFI_GUID& guid) : guid_(guid) {}

  Protocol* Get() {
    Protocol*& interface = interface_.Get();
    if (interface == nullptr && Firmware().boot != nullptr)
      interface = LocateProtocol<Protocol>(guid_);
    return interface;
  }

 private:
  const EFI_GUID& guid_;
  PerBinding<Protocol*> interface_;
};

}  // namespace platform
