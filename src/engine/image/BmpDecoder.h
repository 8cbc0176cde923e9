// Uncompressed Windows bitmaps of 1, 4, 8, 24 and 32 bits a pixel, for logos and the images
// that a platform hands the engine.
#pragma once

#include "platform/uefi/Base.h"

// Decodes `imageSize` bytes of BMP data into top-down blue-green-red pixels. `*buffer` null:
// a buffer is allocated (the caller frees it) and its size stored. UNSUPPORTED for data it
// does not take, also cut-off or corrupt data; BUFFER_TOO_SMALL with the needed size when the
// caller's buffer is smaller than width x height x 4 bytes.
EFI_STATUS DecodeBmpImage(const void* image, UINTN imageSize, void** buffer, UINTN* bufferSize,
                          UINTN* height, UINTN* width);
