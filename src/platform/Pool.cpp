#include "platform/Pool.h"

#include <cstring>

namespace platform {

void* AllocatePoolChecked(size_t size) {
  void* buffer = nullptr;
  if (Firmware().boot == nullptr) return nullptr;
  // A zero-byte request still yields a distinct buffer, as malloc(0) callers expect.
  if (EFI_ERROR(BootServices().AllocatePool(EfiBootServicesData, size == 0 ? 1 : size, &buffer)))
    return nullptr;
  std::memset(buffer, 0, size);
  return buffer;
}

void FreePoolMemory(void* buffer) {
  // With no firmware bound any more its pool has gone with it (an owner outliving the tables).
  if (buffer != nullptr && Firmware().boot != nullptr) BootServices().FreePool(buffer);
}

}  // namespace platform
