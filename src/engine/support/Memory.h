// Pool memory for the engine and the front end. Every buffer is boot-services data from the
// pool; the caller owns what these routines return and gives it back with FreePool (or
// FreeAndClear). A failed allocation gives null and nothing is written through it.
#pragma once

#include "platform/uefi/Base.h"

// A pool buffer of `size` bytes whose contents are undefined; null on failure.
void* AllocBuffer(UINTN size);
// AllocBuffer, then filled with zero.
void* AllocZeroedBuffer(UINTN size);

// Frees *pointer and sets it to null. A null address or a null pointer is not an error (0).
EFI_STATUS FreeAndClear(void** pointer);
template <typename T>
EFI_STATUS FreeAndClear(T** pointer) {
  if (pointer == nullptr) return EFI_SUCCESS;
  void* untyped = *pointer;
  EFI_STATUS status = FreeAndClear(&untyped);
  *pointer = static_cast<T*>(untyped);
  return status;
}

// Wipes a secret text (a password) before its buffer goes back to the pool, then clears the
// pointer.
void ClearAndFreeString(char16_t** text);

// A zeroed buffer of `newSize` bytes holding the first min(oldSize, newSize) bytes of `old`.
// `old` is freed only when the new buffer exists: on failure the caller still owns it.
void* ReallocateBuffer(void* old, UINTN oldSize, UINTN newSize);

// 0 when the first `count` bytes are equal, else the difference of the first unequal pair.
int32_t CompareBytes(const void* first, const void* second, UINTN count);
