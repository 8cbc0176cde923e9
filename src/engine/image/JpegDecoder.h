// The engine's baseline JPEG decoder for logos: three 8-bit components in 4:4:4 or 4:2:0.
#pragma once

#include "platform/uefi/Base.h"

// Decodes `imageSize` bytes into top-down blue-green-red pixels, `*width` a row. With `*buffer`
// null a buffer is allocated. The decode itself needs room for the image rounded up to 16
// pixels each way; when the width is not a multiple of 16 the pixels are then moved into a new
// buffer of exactly width x height, which replaces `*buffer` (freeing the one before, also when
// it was the caller's). UNSUPPORTED for any image it does not take, cut-off or corrupt data
// included; OUT_OF_RESOURCES; BUFFER_TOO_SMALL with the needed size.
EFI_STATUS DecodeJpegImage(const void* image, UINTN imageSize, void** buffer, UINTN* bufferSize,
                           UINTN* height, UINTN* width);
