/*
 * Decodes a logo in four steps: read the segments, obtain a buffer for the size rounded up to 16
 * each way, let the scan write its blocks through BgrSink, then crop the columns. Padding to the
 * larger MCU size lets whole blocks land in the buffer without being cut at the image's edge. The
 * tables and working blocks live in gEngineJpeg, which calls share, so decodes must not overlap.
 */
#include "engine/image/JpegDecoder.h"

#include <cstring>

#include "engine/image/DecodedImage.h"
#include "engine/image/JpegScan.h"
#include "platform/Pool.h"

namespace {

inline constexpr JpegSegmentRules kEngineRules = {
    .requireStartOfImage = true,
    .requireJfif = false,
    .refuseOtherFrames = true,
    .refuseRestarts = false,
};

// One decode at a time: the tables and blocks are larger than a firmware stack should carry.
struct EngineJpegStorage {
  JpegTables tables;
  JpegScanState scan;
};
EngineJpegStorage gEngineJpeg;

class BgrSink final : public JpegBlockSink {
 public:
  BgrSink(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, uint32_t rowWidth, uint32_t rowLimit)
      : pixels_(pixels), rowWidth_(rowWidth), rowLimit_(rowLimit) {}

  void WriteBlock(uint32_t x, uint32_t y, const std::array<uint32_t, 64>& block) override {
    for (uint32_t i = 0; i < 8 && y + i < rowLimit_; ++i) {
      for (uint32_t j = 0; j < 8 && x + j < rowWidth_; ++j) {
        uint32_t rgb = block[i * 8 + j];
        auto& pixel = pixels_[uint64_t{y + i} * rowWidth_ + x + j];
        pixel.Blue = rgb & 0xFF;
        pixel.Green = (rgb >> 8) & 0xFF;
        pixel.Red = (rgb >> 16) & 0xFF;
      }
    }
  }

 private:
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels_;
  uint32_t rowWidth_;
  uint32_t rowLimit_;
};

// Adding 15 and clearing the low four bits rounds up: 100 becomes 112, while 112 stays.
uint32_t RoundUp16(uint32_t value) { return (value + 15) & ~15u; }

void Release(void** buffer) {
  platform::FreePoolMemory(*buffer);
  *buffer = nullptr;
}

// Moves the image's own columns out of the padded rows into a buffer of their own.
EFI_STATUS CropToWidth(void** buffer, UINTN* bufferSize, uint32_t width, uint32_t paddedWidth,
                       uint32_t height) {
  uint64_t size = uint64_t{width} * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  auto* cropped = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(platform::AllocatePoolChecked(size));
  if (cropped == nullptr) {
    Release(buffer);
    return EFI_OUT_OF_RESOURCES;
  }
  auto* padded = static_cast<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(*buffer);
  for (uint32_t row = 0; row < height; ++row)
    std::memcpy(cropped + uint64_t{row} * width, padded + uint64_t{row} * paddedWidth,
                width * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  Release(buffer);
  *buffer = cropped;
  *bufferSize = size;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DecodeJpegImage(const void* image, UINTN imageSize, void** buffer, UINTN* bufferSize,
                           UINTN* height, UINTN* width) {
  if (image == nullptr) return EFI_UNSUPPORTED;
  std::span<const uint8_t> data(static_cast<const uint8_t*>(image), imageSize);
  auto layout = ReadJpegSegments(data, kEngineRules, gEngineJpeg.tables);
  if (!layout || layout->frame.Mode() == JpegSampling::kOther) return EFI_UNSUPPORTED;
  uint32_t paddedWidth = RoundUp16(layout->frame.width);
  uint32_t paddedHeight = RoundUp16(layout->frame.height);
  uint64_t paddedPixels = uint64_t{paddedWidth} * paddedHeight;
  // Fewer than 2^30 pixels of 4 bytes keep `needed` under 4 GiB. The padded size is tested because
  // that is what gets allocated.
  if (paddedPixels >= kMaxDecodedPixels) return EFI_UNSUPPORTED;

  // Noted before PrepareDecodeBuffer fills in `*buffer`: a failed decode frees a buffer allocated
  // here, but not one the caller passed.
  bool allocated = *buffer == nullptr;
  uint64_t needed = paddedPixels * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  EFI_STATUS status = PrepareDecodeBuffer(buffer, bufferSize, needed);
  if (EFI_ERROR(status)) return status;
  // BgrSink sets three of a pixel's four bytes, and a 4:4:4 scan may not reach all the padding;
  // clearing gives the rest a fixed value.
  std::memset(*buffer, 0, needed);
  BgrSink sink(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(*buffer), paddedWidth, paddedHeight);
  if (!DecodeJpegScan(*layout, gEngineJpeg.tables, gEngineJpeg.scan, sink)) {
    if (allocated) Release(buffer);
    return EFI_UNSUPPORTED;
  }
  *height = layout->frame.height;
  *width = layout->frame.width;
  // Only columns need moving, since surplus rows lie after the image's last row. A 100 x 50 image
  // decodes into 112 x 64 x 4 = 28672 bytes and is cropped to 100 x 50 x 4 = 20000.
  if (layout->frame.width == paddedWidth) return EFI_SUCCESS;
  return CropToWidth(buffer, bufferSize, layout->frame.width, paddedWidth, layout->frame.height);
}
