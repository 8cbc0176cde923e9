/*
 * Provides a decoder's output memory, by allocating it or by checking the caller's size;
 * `*bufferSize` also carries the needed size back on failure.
 */
#include "engine/image/DecodedImage.h"

#include "platform/Pool.h"

EFI_STATUS PrepareDecodeBuffer(void** buffer, UINTN* bufferSize, UINTN needed) {
  if (*buffer == nullptr) {
    *bufferSize = needed;
    *buffer = platform::AllocatePoolChecked(needed);
    return *buffer == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  }
  if (*bufferSize < needed) {
    *bufferSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  return EFI_SUCCESS;
}
