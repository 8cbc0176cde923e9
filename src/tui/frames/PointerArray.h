// Pool arrays of object pointers, the owned lists of frames, pages and screens.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/Pool.h"

// A zero-filled array of `count` pointers, or null.
template <typename T>
T** AllocatePointerArray(size_t count) {
  return static_cast<T**>(platform::AllocatePoolChecked(count * sizeof(T*)));
}

template <typename T>
void FreePointerArray(T** array) {
  platform::FreePoolMemory(static_cast<void*>(array));
}

// A new array one slot longer holding the old entries; the old array is freed. Null, and the
// old array kept, when the pool is exhausted.
template <typename T>
T** GrowPointerArray(T** array, size_t count) {
  T** grown = AllocatePointerArray<T>(count + 1);
  if (grown == nullptr) return nullptr;
  if (count != 0)
    std::memcpy(static_cast<void*>(grown), static_cast<const void*>(array), count * sizeof(T*));
  FreePointerArray(array);
  return grown;
}
