#include "engine/support/Memory.h"

#include <algorithm>
#include <cstring>

#include "platform/Firmware.h"

void* AllocBuffer(UINTN size) {
  void* buffer = nullptr;
  if (platform::Firmware().boot == nullptr) return nullptr;
  if (EFI_ERROR(platform::BootServices().AllocatePool(EfiBootServicesData, size, &buffer)))
    return nullptr;
  return buffer;
}

void* AllocZeroedBuffer(UINTN size) {
  void* buffer = AllocBuffer(size);
  if (buffer != nullptr) std::memset(buffer, 0, size);
  return buffer;
}

EFI_STATUS FreeAndClear(void** pointer) {
  if (pointer == nullptr || *pointer == nullptr) return EFI_SUCCESS;
  EFI_STATUS status = platform::BootServices().FreePool(*pointer);
  *pointer = nullptr;
  return status;
}

void ClearAndFreeString(char16_t** text) {
  if (text == nullptr || *text == nullptr) return;
  // Written through a volatile pointer, so that the wipe cannot be dropped as a dead store.
  volatile char16_t* characters = *text;
  for (; *characters != u'\0'; ++characters) *characters = u'\0';
  FreeAndClear(text);
}

void* ReallocateBuffer(void* old, UINTN oldSize, UINTN newSize) {
  void* buffer = AllocZeroedBuffer(newSize);
  if (buffer == nullptr) return nullptr;
  if (old != nullptr) {
    std::memcpy(buffer, old, std::min(oldSize, newSize));
    platform::BootServices().FreePool(old);
  }
  return buffer;
}

int32_t CompareBytes(const void* first, const void* second, UINTN count) {
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  for (UINTN i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}
