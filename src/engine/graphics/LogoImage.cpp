#include "engine/graphics/LogoImage.h"

#include <algorithm>

#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/image/BmpDecoder.h"
#include "engine/image/JpegDecoder.h"
#include "platform/Pool.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// A logo drawn at the top fills at most this share of the screen each way.
inline constexpr uint64_t kTopLogoTenths = 4;
inline constexpr int64_t kGoldenCentrePermille = 382;

struct DecodedImage {
  platform::PoolPtr<Pixel> pixels;
  uint64_t width = 0;
  uint64_t height = 0;
};

EFI_STATUS Decode(const void* image, UINTN imageSize, DecodedImage& decoded) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  if (image == nullptr || imageSize < 2) return EFI_UNSUPPORTED;
  auto* decoder = bytes[0] == 'B' && bytes[1] == 'M'     ? DecodeBmpImage
                  : bytes[0] == 0xFF && bytes[1] == 0xD8 ? DecodeJpegImage
                                                         : nullptr;
  if (decoder == nullptr) return EFI_UNSUPPORTED;
  void* buffer = nullptr;
  UINTN size = 0;
  EFI_STATUS status = decoder(image, imageSize, &buffer, &size, &decoded.height, &decoded.width);
  decoded.pixels.reset(static_cast<Pixel*>(buffer));
  return status;
}

struct ScaledSize {
  uint64_t width;
  uint64_t height;
};

// The image's aspect kept inside the box; a very thin image keeps at least one pixel each way.
ScaledSize TopLogoSize(uint64_t w, uint64_t h, uint64_t screenWidth, uint64_t screenHeight) {
  uint64_t boxWidth = screenWidth * kTopLogoTenths / 10;
  uint64_t boxHeight = screenHeight * kTopLogoTenths / 10;
  ScaledSize size{boxWidth, screenWidth * h * kTopLogoTenths / 10 / w};
  if (w * boxHeight < h * boxWidth) size = {screenHeight * w * kTopLogoTenths / 10 / h, boxHeight};
  return {std::max<uint64_t>(size.width, 1), std::max<uint64_t>(size.height, 1)};
}

// Draws the image scaled into the top logo's box; false when the pool has no room for it.
bool DrawTopLogo(const DecodedImage& image, uint32_t placement, int64_t x, int64_t y,
                 uint64_t screenWidth, uint64_t screenHeight) {
  ScaledSize size = TopLogoSize(image.width, image.height, screenWidth, screenHeight);
  auto scaled = platform::MakePoolArray<Pixel>(size.width * size.height);
  if (!scaled) return false;
  ScaleImageBilinear(image.pixels.get(), image.width, image.height, scaled.get(), size.width,
                     size.height);
  if (placement == PlacementUpperCentre)
    y = static_cast<int64_t>(screenHeight) * kGoldenCentrePermille / 1000 -
        static_cast<int64_t>(size.height / 2);
  BltImage(scaled.get(), placement, static_cast<int64_t>(size.width),
           static_cast<int64_t>(size.height), x, y, size.width);
  return true;
}

int64_t Channel(int64_t p, int64_t right, int64_t lower, int64_t lowerRight, int64_t fx,
                int64_t fy) {
  int64_t top = p * 256 + fx * (right - p);
  int64_t bottom = lower * 256 + fx * (lowerRight - lower);
  return (top * 256 + fy * (bottom - top)) / 65536;
}

}  // namespace

EFI_STATUS DrawImage(const void* image, UINTN imageSize, uint32_t placement, int64_t x, int64_t y,
                     bool mayChangeMode, uint64_t* width, uint64_t* height) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return EFI_UNSUPPORTED;
  uint64_t screenWidth = 0, screenHeight = 0;
  GetGraphicsResolution(gop, &screenWidth, &screenHeight);
  DecodedImage decoded;
  EFI_STATUS status = Decode(image, imageSize, decoded);
  if (EFI_ERROR(status)) return status;
  *width = decoded.width;
  *height = decoded.height;
  if (decoded.width == 0 || decoded.height == 0) return EFI_SUCCESS;  // nothing to draw

  bool tooLarge = decoded.width > screenWidth || decoded.height > screenHeight;
  if (mayChangeMode && tooLarge && !gLogoAtTop) {
    SetGraphicsModeNearest(decoded.width, decoded.height);
    gop = CurrentGraphicsOutput();
    if (gop == nullptr) return EFI_SUCCESS;
    GetGraphicsResolution(gop, &screenWidth, &screenHeight);
    tooLarge = decoded.width > screenWidth || decoded.height > screenHeight;
  }
  gLogoScreenWidth = screenWidth;
  gLogoScreenHeight = screenHeight;
  if (gLogoImageCount != 0 && gLogoAtTop &&
      DrawTopLogo(decoded, placement, x, y, screenWidth, screenHeight))
    return EFI_SUCCESS;
  // A logo too large for the screen is left out; the screen goes on without it.
  if (tooLarge) return EFI_SUCCESS;
  BltImage(decoded.pixels.get(), placement, static_cast<int64_t>(decoded.width),
           static_cast<int64_t>(decoded.height), x, y, decoded.width);
  return EFI_SUCCESS;
}

void BltImage(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, uint32_t placement, int64_t width,
              int64_t height, int64_t x, int64_t y, uint64_t stride) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return;
  uint64_t screenWidth = 0, screenHeight = 0;
  GetGraphicsResolution(gop, &screenWidth, &screenHeight);
  auto W = static_cast<int64_t>(screenWidth);
  auto H = static_cast<int64_t>(screenHeight);
  SCREEN_POINT at = PlaceImage(placement, x, y, width, height, W, H);
  int64_t sourceX = 0, sourceY = 0;
  if (at.x < 0) sourceX = -at.x, at.x = 0;
  if (at.y < 0) sourceY = -at.y, at.y = 0;
  int64_t drawWidth = std::min(width - sourceX, W - at.x);
  int64_t drawHeight = std::min(height - sourceY, H - at.y);
  if (drawWidth <= 0 || drawHeight <= 0) return;
  gop->Blt(gop, pixels, EfiBltBufferToVideo, sourceX, sourceY, at.x, at.y, drawWidth, drawHeight,
           stride * sizeof(Pixel));
  if (gLogoImageCount != 0) LogoBoundingBox(&at.x, &at.y, &drawWidth, &drawHeight, true);
}

void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, uint64_t sourceWidth,
                        uint64_t sourceHeight, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination,
                        uint64_t destinationWidth, uint64_t destinationHeight) {
  uint64_t stepX = sourceWidth * 256 / destinationWidth;
  uint64_t stepY = sourceHeight * 256 / destinationHeight;
  for (uint64_t j = 0; j < destinationHeight; ++j) {
    uint64_t row = j * stepY >> 8;
    int64_t fy = static_cast<int64_t>(j * stepY & 0xFF);
    uint64_t lowerRow = row + 1 < sourceHeight ? row + 1 : row;
    for (uint64_t i = 0; i < destinationWidth; ++i) {
      uint64_t column = i * stepX >> 8;
      int64_t fx = static_cast<int64_t>(i * stepX & 0xFF);
      uint64_t rightColumn = column + 1 < sourceWidth ? column + 1 : column;
      const Pixel& p = source[row * sourceWidth + column];
      const Pixel& r = source[row * sourceWidth + rightColumn];
      const Pixel& l = source[lowerRow * sourceWidth + column];
      const Pixel& lr = source[lowerRow * sourceWidth + rightColumn];
      Pixel& out = destination[j * destinationWidth + i];
      out.Blue = static_cast<uint8_t>(Channel(p.Blue, r.Blue, l.Blue, lr.Blue, fx, fy));
      out.Green = static_cast<uint8_t>(Channel(p.Green, r.Green, l.Green, lr.Green, fx, fy));
      out.Red = static_cast<uint8_t>(Channel(p.Red, r.Red, l.Red, lr.Red, fx, fy));
    }
  }
}

void LogoBoundingBox(int64_t* x, int64_t* y, int64_t* width, int64_t* height, bool add) {
  if (!add) {
    *x = gLogoBox.left;
    *y = gLogoBox.top;
    *width = gLogoBox.right - gLogoBox.left;
    *height = gLogoBox.bottom - gLogoBox.top;
    return;
  }
  LOGO_BOX drawn{*x, *y, *x + *width, *y + *height};
  if (gLogoImageCount <= 1) {
    gLogoBox = drawn;
  } else {
    gLogoBox = {std::min(gLogoBox.left, drawn.left), std::min(gLogoBox.top, drawn.top),
                std::max(gLogoBox.right, drawn.right), std::max(gLogoBox.bottom, drawn.bottom)};
  }
  if (gLogoImageCount < UINT8_MAX) ++gLogoImageCount;
}
