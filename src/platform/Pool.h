// Boot-services pool memory and its owners.
//
// The policy for an exhausted pool, settled once for the whole firmware:
//  - Sizes that come from outside (variables, packages, files, the network) and large buffers are
//    allocated with AllocatePoolChecked / MakePoolArray / `new (std::nothrow)`, which give null;
//    the caller turns that into EFI_OUT_OF_RESOURCES or the error its contract names.
//  - The plain `operator new` (small objects and the standard containers) zero-fills like the
//    nothrow form, but on exhaustion it stops the machine with a message instead of returning
//    null, because a container would write through the null pointer.
#pragma once

#include <memory>
#include <new>

#include "platform/Firmware.h"

namespace platform {

// Zero-filled pool memory of boot-services data, or null.
void* AllocatePoolChecked(size_t size);
void FreePoolMemory(void* buffer);

struct PoolDeleter {
  void operator()(void* buffer) const { FreePoolMemory(buffer); }
};

// Owns a pool buffer that was handed over by a firmware service or allocated here.
template <typename T = uint8_t>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

template <typename T>
PoolPtr<T> AdoptPool(T* buffer) {
  return PoolPtr<T>(buffer);
}

// A zero-filled array of `count` elements, or null (also when the byte size would overflow).
template <typename T>
PoolPtr<T> MakePoolArray(size_t count) {
  if (count != 0 && count > SIZE_MAX / sizeof(T)) return nullptr;
  return PoolPtr<T>(static_cast<T*>(AllocatePoolChecked(count * sizeof(T))));
}

}  // namespace platform
