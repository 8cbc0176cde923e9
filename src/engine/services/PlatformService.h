// A platform interface that the board's hook rows call by position: only the positions and
// arguments the board names are used.
#pragma once

#include <cstddef>

#include "platform/Firmware.h"

struct PlatformService {
  void* functions[4];
};

inline PlatformService* LocateService(const EFI_GUID& guid) {
  return platform::LocateProtocol<PlatformService>(guid);
}

template <typename F>
F Function(PlatformService* service, size_t position) {
  return reinterpret_cast<F>(service->functions[position]);
}
