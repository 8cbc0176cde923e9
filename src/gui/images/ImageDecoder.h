// The decoders of the front end's pictures and the choice among them. Every picture (files,
// firmware-volume files, image-package resources) is decoded by the decoder CreateImageDecoder
// picks from its first bytes: PNG, then a Windows bitmap, then JPEG (through the engine's own
// baseline decoder); anything else gets the bitmap decoder, which then refuses it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gui/canvas/Bitmap.h"

namespace gui {

enum IMAGE_FORMAT : uint32_t {
  IMAGE_FORMAT_BMP = 1,
  IMAGE_FORMAT_JPEG = 4,
  IMAGE_FORMAT_PNG = 5,
};

class CImageDecoder {
 public:
  virtual ~CImageDecoder() = default;
  virtual IMAGE_FORMAT GetFormat() const = 0;
  // An ARGB 8888 bitmap of the whole image, or nothing for data the decoder refuses, cut-off
  // and oversized images included.
  virtual std::optional<canvas::Bitmap> Decode(std::span<const uint8_t> data) = 0;
};

// Never none.
std::unique_ptr<CImageDecoder> CreateImageDecoder(std::span<const uint8_t> data);

// JPEG through the engine's baseline decoder: the frame is decoded into rows rounded up to
// whole 16-pixel blocks, of which the image's own part becomes the bitmap.
class CJpegImageDecoder final : public CImageDecoder {
 public:
  IMAGE_FORMAT GetFormat() const override { return IMAGE_FORMAT_JPEG; }
  std::optional<canvas::Bitmap> Decode(std::span<const uint8_t> data) override;
};

// Bytes a JPEG starts with.
bool LooksLikeJpeg(std::span<const uint8_t> data);

}  // namespace gui
