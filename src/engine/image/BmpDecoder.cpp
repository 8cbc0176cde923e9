#include "engine/image/BmpDecoder.h"

#include <optional>

#include "engine/image/BmpLayout.h"
#include "engine/image/DecodedImage.h"
#include "platform/ByteReader.h"
#include "platform/Pool.h"

namespace {

bool IsSupportedDepth(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// The colour table: `count` entries of blue, green, red and a reserved byte.
struct Palette {
  platform::ByteReader entries;
  size_t count = 0;

  std::optional<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> operator[](size_t index) const {
    if (index >= count) return std::nullopt;
    auto entry = entries.Read<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(index * 4);
    if (entry) entry->Reserved = 0;
    return entry;
  }
};

// The table follows the information header, whatever that header's size. An image that uses
// fewer colours than its depth allows says so and may store only those.
std::optional<Palette> ReadPalette(const platform::ByteReader& file, const BMP_INFO_HEADER& info) {
  if (info.BitsPerPixel > 8) return Palette{};
  uint64_t count = 1u << info.BitsPerPixel;
  if (info.ColoursUsed != 0 && info.ColoursUsed < count) count = info.ColoursUsed;
  auto entries = file.Sub(sizeof(BMP_FILE_HEADER) + uint64_t{info.HeaderSize}, count * 4);
  if (!entries) return std::nullopt;
  return Palette{*entries, count};
}

// Decodes one stored row into `out`; false when a colour index is outside the table.
bool DecodeRow(std::span<const uint8_t> row, uint16_t bits, const Palette& palette,
               EFI_GRAPHICS_OUTPUT_BLT_PIXEL* out, uint64_t width) {
  for (uint64_t x = 0; x < width; ++x) {
    if (bits == 24 || bits == 32) {
      const uint8_t* p = &row[x * (bits / 8)];
      out[x] = {p[0], p[1], p[2], out[x].Reserved};
      continue;
    }
    uint64_t bit = x * bits;
    uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    auto colour = palette[index];
    if (!colour) return false;
    out[x] = {colour->Blue, colour->Green, colour->Red, out[x].Reserved};
  }
  return true;
}

}  // namespace

// Everything is checked before the buffer is allocated, except the colour indexes, which are
// found as the rows are decoded.
EFI_STATUS DecodeBmpImage(const void* image, UINTN imageSize, void** buffer, UINTN* bufferSize,
                          UINTN* height, UINTN* width) {
  platform::ByteReader file(image, imageSize);
  auto headers = file.Read<BMP_HEADERS>(0);
  if (!headers) return EFI_UNSUPPORTED;
  const BMP_INFO_HEADER& info = headers->info;
  if (headers->file.Signature != kBmpSignature || info.HeaderSize < sizeof(BMP_INFO_HEADER) ||
      info.Compression != kBmpNoCompression || !IsSupportedDepth(info.BitsPerPixel))
    return EFI_UNSUPPORTED;
  uint64_t w = info.Width;
  uint64_t h = info.Height;
  if (w * h >= kMaxDecodedPixels) return EFI_UNSUPPORTED;
  uint64_t rowBytes = BmpRowBytes(w, info.BitsPerPixel);
  auto rows = file.Sub(headers->file.PixelOffset, rowBytes * h);
  auto palette = ReadPalette(file, info);
  if (!rows || !palette) return EFI_UNSUPPORTED;

  bool allocated = *buffer == nullptr;
  EFI_STATUS status = PrepareDecodeBuffer(buffer, bufferSize, w * h * 4);
  if (EFI_ERROR(status)) return status;
  *width = w;
  *height = h;
  if (w == 0 || h == 0) return EFI_SUCCESS;  // an empty image, however many empty rows it states
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(*buffer);
  for (uint64_t i = 0; i < h; ++i) {
    auto row = rows->bytes().subspan(i * rowBytes, rowBytes);
    if (!DecodeRow(row, info.BitsPerPixel, *palette, pixels + (h - 1 - i) * w, w)) {
      if (allocated) {
        platform::FreePoolMemory(*buffer);
        *buffer = nullptr;
      }
      return EFI_UNSUPPORTED;
    }
  }
  return EFI_SUCCESS;
}
