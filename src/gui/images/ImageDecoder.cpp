#include "gui/images/ImageDecoder.h"

#include <new>

#include "engine/image/BmpDecoder.h"
#include "engine/image/DecodedImage.h"
#include "engine/image/JfifDecoder.h"
#include "gui/canvas/PngDecoder.h"
#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"

namespace gui {
namespace {

constexpr uint32_t kBlock = 16;

class CPngImageDecoder final : public CImageDecoder {
 public:
  IMAGE_FORMAT GetFormat() const override { return IMAGE_FORMAT_PNG; }
  std::optional<canvas::Bitmap> Decode(std::span<const uint8_t> data) override {
    return canvas::DecodePng(data);
  }
};

// Windows bitmaps through the engine's decoder; they carry no alpha the front end uses.
class CBmpImageDecoder final : public CImageDecoder {
 public:
  IMAGE_FORMAT GetFormat() const override { return IMAGE_FORMAT_BMP; }
  std::optional<canvas::Bitmap> Decode(std::span<const uint8_t> data) override {
    void* pixels = nullptr;
    UINTN size = 0;
    UINTN height = 0;
    UINTN width = 0;
    if (EFI_ERROR(DecodeBmpImage(data.data(), data.size(), &pixels, &size, &height, &width)))
      return std::nullopt;
    const platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> owned(
        static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels));
    canvas::Bitmap bitmap;
    if (!bitmap.Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height)))
      return std::nullopt;
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source = owned.get();
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      canvas::Pixel* row = bitmap.Row(y);
      for (int32_t x = 0; x < bitmap.Width(); ++x, ++source)
        row[x] = canvas::PackArgb(255, source->Red, source->Green, source->Blue);
    }
    return bitmap;
  }
};

bool LooksLikeBmp(std::span<const uint8_t> data) {
  return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

uint32_t RoundUpToBlock(uint32_t v) { return (v + kBlock - 1) / kBlock * kBlock; }

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The order of the graphics path: the registered PNG and bitmap factories (the PNG one asked
// first), then the JPEG signature, and the bitmap decoder as the last resort.
std::unique_ptr<CImageDecoder> CreateImageDecoder(std::span<const uint8_t> data) {
  if (canvas::LooksLikePng(data)) return std::make_unique<CPngImageDecoder>();
  if (LooksLikeBmp(data)) return std::make_unique<CBmpImageDecoder>();
  if (LooksLikeJpeg(data)) return std::make_unique<CJpegImageDecoder>();
  return std::make_unique<CBmpImageDecoder>();
}

// The decoder is given the data's length, refuses a frame of no size or one too large to
// allocate, and fails on cut-off data; the buffers are checked before they are used.
std::optional<canvas::Bitmap> CJpegImageDecoder::Decode(std::span<const uint8_t> data) {
  JFIF_IMAGE_SIZE size{};
  if (data.empty() || !ScanJfifMarkers(data.data(), data.size(), &size)) return std::nullopt;
  if (size.width == 0 || size.height == 0) return std::nullopt;
  const uint32_t paddedWidth = RoundUpToBlock(size.width);
  const uint32_t paddedHeight = RoundUpToBlock(size.height);
  const uint64_t pixels = static_cast<uint64_t>(paddedWidth) * paddedHeight;
  if (pixels >= kMaxDecodedPixels) return std::nullopt;
  auto rgb = platform::MakePoolArray<uint8_t>(pixels * 3);
  if (!rgb) return std::nullopt;
  if (!DecodeJfifToRgb(data.data(), data.size(), rgb.get(), paddedWidth, paddedHeight))
    return std::nullopt;
  canvas::Bitmap bitmap;
  if (!bitmap.Allocate(size.width, size.height)) return std::nullopt;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* source = rgb.get() + static_cast<size_t>(y) * paddedWidth * 3;
    canvas::Pixel* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, source += 3)
      row[x] = canvas::PackArgb(255, source[0], source[1], source[2]);
  }
  return bitmap;
}

}  // namespace gui
