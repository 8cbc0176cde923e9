/*
 * Turns a JFIF picture into packed 3-byte pixels by running the shared segment walk and scan
 * decoder with its own rules, storage and sink. Both entry points go through ReadLayout, which
 * refills the tables in gJfif, so a decode needs no earlier size scan. That storage is shared and
 * unlocked: one call must end before the next begins.
 */
#include "engine/image/JfifDecoder.h"

#include "engine/image/JpegScan.h"

namespace {

inline constexpr JpegSegmentRules kJfifRules = {
    .requireStartOfImage = false,
    .requireJfif = true,
    .refuseOtherFrames = false,
    .refuseRestarts = true,
};

// Separate from the engine decoder's, so that a logo and a picture may be decoded in turn
// without either seeing the other's tables.
struct JfifStorage {
  JpegTables tables;
  JpegScanState scan;
};
JfifStorage gJfif;

class RgbSink final : public JpegBlockSink {
 public:
  RgbSink(uint8_t* rgb, uint32_t width, uint32_t height)
      : rgb_(rgb), width_(width), height_(height) {}

  void WriteBlock(uint32_t x, uint32_t y, const std::array<uint32_t, 64>& block) override {
    // Blocks may overhang the picture, so both loops stop at the caller's size. With `width_` 100,
    // the block at (8, 8) starts at byte (8 * 100 + 8) * 3 = 2424.
    for (uint32_t i = 0; i < 8 && y + i < height_; ++i) {
      for (uint32_t j = 0; j < 8 && x + j < width_; ++j) {
        uint32_t pixel = block[i * 8 + j];
        uint8_t* out = rgb_ + (uint64_t{y + i} * width_ + x + j) * 3;
        out[0] = (pixel >> 16) & 0xFF;
        out[1] = (pixel >> 8) & 0xFF;
        out[2] = pixel & 0xFF;
      }
    }
  }

 private:
  uint8_t* rgb_;
  uint32_t width_;
  uint32_t height_;
};

std::optional<JpegLayout> ReadLayout(const void* image, UINTN imageSize) {
  if (image == nullptr) return std::nullopt;
  std::span<const uint8_t> data(static_cast<const uint8_t*>(image), imageSize);
  return ReadJpegSegments(data, kJfifRules, gJfif.tables);
}

}  // namespace

// Sampling is not looked at here, so true does not promise that DecodeJfifToRgb takes the image.
bool ScanJfifMarkers(const void* image, UINTN imageSize, JFIF_IMAGE_SIZE* size) {
  auto layout = ReadLayout(image, imageSize);
  if (!layout) return false;
  *size = {layout->frame.width, layout->frame.height};
  return true;
}

bool DecodeJfifToRgb(const void* image, UINTN imageSize, uint8_t* rgb, uint32_t width,
                     uint32_t height) {
  auto layout = ReadLayout(image, imageSize);
  if (!layout || layout->frame.Mode() == JpegSampling::kOther) return false;
  RgbSink sink(rgb, width, height);
  return DecodeJpegScan(*layout, gJfif.tables, gJfif.scan, sink);
}
