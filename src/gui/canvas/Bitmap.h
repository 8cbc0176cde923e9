// An ARGB 8888 bitmap of premultiplied pixels whose memory the caller may read and write.
#pragma once

#include <cstdint>
#include <span>

#include "gui/canvas/Color.h"
#include "gui/canvas/Geometry.h"
#include "platform/Pool.h"

namespace canvas {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(Bitmap&&) = default;
  Bitmap& operator=(Bitmap&&) = default;

  // Zero-filled (clear) pixels; false and an empty bitmap when the sizes are not positive or
  // the memory is not there.
  bool Allocate(int32_t width, int32_t height);
  void Reset();

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool IsEmpty() const { return pixels_ == nullptr; }
  IRect Bounds() const { return {0, 0, width_, height_}; }

  Pixel* Row(int32_t y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int32_t y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }
  Pixel* Pixels() { return pixels_.get(); }
  const Pixel* Pixels() const { return pixels_.get(); }
  size_t ByteSize() const { return static_cast<size_t>(width_) * height_ * sizeof(Pixel); }
  Pixel At(int32_t x, int32_t y) const { return Row(y)[x]; }

  void Erase(Color color);

 private:
  platform::PoolPtr<Pixel> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// A coverage mask: one byte per pixel over an area of the canvas.
class Mask {
 public:
  bool Allocate(const IRect& bounds);
  const IRect& Bounds() const { return bounds_; }
  bool IsEmpty() const { return bytes_ == nullptr; }
  uint8_t* Row(int32_t y) {
    return bytes_.get() + static_cast<size_t>(y - bounds_.top) * bounds_.Width();
  }
  const uint8_t* Row(int32_t y) const {
    return bytes_.get() + static_cast<size_t>(y - bounds_.top) * bounds_.Width();
  }
  uint8_t At(int32_t x, int32_t y) const { return Row(y)[x - bounds_.left]; }

 private:
  platform::PoolPtr<uint8_t> bytes_;
  IRect bounds_;
};

}  // namespace canvas
