#include "gui/canvas/Bitmap.h"

namespace canvas {

// Larger sides are refused: nothing the screens draw comes near, and the byte size stays far
// from overflowing.
constexpr int32_t kMaxSide = 16384;

bool Bitmap::Allocate(int32_t width, int32_t height) {
  Reset();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  pixels_ = platform::MakePoolArray<Pixel>(static_cast<size_t>(width) * height);
  if (!pixels_) return false;
  width_ = width;
  height_ = height;
  return true;
}

void Bitmap::Reset() {
  pixels_.reset();
  width_ = 0;
  height_ = 0;
}

void Bitmap::Erase(Color color) {
  const Pixel p = Premultiply(color);
  const size_t count = static_cast<size_t>(width_) * height_;
  for (size_t i = 0; i < count; ++i) pixels_.get()[i] = p;
}

bool Mask::Allocate(const IRect& bounds) {
  bytes_.reset();
  bounds_ = {};
  if (bounds.IsEmpty() || bounds.Width() > kMaxSide || bounds.Height() > kMaxSide) return false;
  bytes_ = platform::MakePoolArray<uint8_t>(static_cast<size_t>(bounds.Width()) * bounds.Height());
  if (!bytes_) return false;
  bounds_ = bounds;
  return true;
}

}  // namespace canvas
