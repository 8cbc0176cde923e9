// The front end's JPEG decoder for pictures: JFIF files into 3-byte red-green-blue pixels.
#pragma once

#include "platform/uefi/Base.h"

struct JFIF_IMAGE_SIZE {
  uint16_t width;
  uint16_t height;
};

// Reads the image's segments and tables; on true `size` holds the frame's width and height.
// Only JFIF files with a baseline frame and no restart interval are taken.
bool ScanJfifMarkers(const void* image, UINTN imageSize, JFIF_IMAGE_SIZE* size);

// Decodes into `rgb`, `width` pixels a row, writing nothing outside width x height. False when
// the image is refused (also unsupported sampling, cut-off or corrupt data); what was decoded
// before corrupt data stays in the buffer.
bool DecodeJfifToRgb(const void* image, UINTN imageSize, uint8_t* rgb, uint32_t width,
                     uint32_t height);
