// The stored layout of a Windows bitmap's headers: read by the decoder, written by the capture
// of the logo for the operating system.
#pragma once

#include "platform/uefi/Base.h"

#pragma pack(push, 1)
struct BMP_FILE_HEADER {
  uint16_t Signature;  // "BM"
  uint32_t FileSize;
  uint32_t Reserved;
  uint32_t PixelOffset;  // from the file's start to the first stored row
};
static_assert(sizeof(BMP_FILE_HEADER) == 14);

// The 40-byte information header; later versions extend it and keep these fields.
struct BMP_INFO_HEADER {
  uint32_t HeaderSize;
  uint32_t Width;
  uint32_t Height;  // rows are stored bottom-up
  uint16_t Planes;
  uint16_t BitsPerPixel;
  uint32_t Compression;
  uint32_t ImageSize;
  uint32_t XPixelsPerMetre;
  uint32_t YPixelsPerMetre;
  uint32_t ColoursUsed;  // 0: as many as the depth allows
  uint32_t ColoursImportant;
};
static_assert(sizeof(BMP_INFO_HEADER) == 40);

struct BMP_HEADERS {
  BMP_FILE_HEADER file;
  BMP_INFO_HEADER info;
};
static_assert(sizeof(BMP_HEADERS) == 54);
#pragma pack(pop)

inline constexpr uint16_t kBmpSignature = 'B' | ('M' << 8);
inline constexpr uint32_t kBmpNoCompression = 0;

// A stored row is padded to a multiple of 4 bytes.
constexpr uint64_t BmpRowBytes(uint64_t width, uint32_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}
