// Colour that varies across a fill: a radial gradient, or a bitmap mapped through a matrix.
// Each gives one row of premultiplied pixels at a time.
#pragma once

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Matrix.h"
#include "gui/canvas/Paint.h"

namespace canvas {

class PixelSource {
 public:
  virtual void Fill(int32_t x, int32_t y, int32_t count, Pixel* out) const = 0;

 protected:
  ~PixelSource() = default;
};

class GradientSource final : public PixelSource {
 public:
  // `deviceToLocal` maps canvas pixels back into the gradient's coordinates.
  GradientSource(const RadialGradient& gradient, const Matrix& deviceToLocal);
  void Fill(int32_t x, int32_t y, int32_t count, Pixel* out) const override;

 private:
  RadialGradient gradient_;
  Matrix toLocal_;
  Pixel inner_;
  Pixel outer_;
};

class BitmapSource final : public PixelSource {
 public:
  // `deviceToBitmap` maps canvas pixels into the bitmap's pixels; reads stay in `source`.
  BitmapSource(const Bitmap& bitmap, const IRect& source, const Matrix& deviceToBitmap,
               const Paint* paint);
  void Fill(int32_t x, int32_t y, int32_t count, Pixel* out) const override;

 private:
  Pixel Nearest(float u, float v) const;
  Pixel Bilinear(float u, float v) const;

  const Bitmap& bitmap_;
  IRect source_;
  Matrix toBitmap_;
  uint32_t alpha_ = 255;
  bool smooth_ = false;
  const ColorMatrix* colorMatrix_ = nullptr;
};

}  // namespace canvas
