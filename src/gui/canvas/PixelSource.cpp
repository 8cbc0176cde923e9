/*
 * Produces runs of premultiplied pixels for a device row, from a radial gradient or from a bitmap.
 * Both fills map pixel centres back into the source's own coordinates and sample there. A bitmap
 * sample then passes through the optional colour matrix and after that the paint's alpha.
 */
#include "gui/canvas/PixelSource.h"

#include <algorithm>

namespace canvas {
namespace {

// Straight interpolation of two premultiplied pixels, t from 0 to 256.
Pixel Lerp(Pixel a, Pixel b, uint32_t t) {
  // The weights add up to 256, which the shift divides out: 100 and 200 at t 64 give 125, and t
  // 256 gives exactly b.
  auto channel = [t](uint32_t x, uint32_t y) { return (x * (256 - t) + y * t) >> 8; };
  return PackArgb(channel(AlphaOf(a), AlphaOf(b)), channel(RedOf(a), RedOf(b)),
                  channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

}  // namespace

GradientSource::GradientSource(const RadialGradient& gradient, const Matrix& deviceToLocal)
    : gradient_(gradient),
      toLocal_(deviceToLocal),
      inner_(Premultiply(gradient.inner)),
      outer_(Premultiply(gradient.outer)) {}

void GradientSource::Fill(int32_t x, int32_t y, int32_t count, Pixel* out) const {
  const float radius = gradient_.radius;
  for (int32_t i = 0; i < count; ++i) {
    const Point p = toLocal_.Map({static_cast<float>(x + i) + 0.5f, static_cast<float>(y) + 0.5f});
    const float dx = p.x - gradient_.centre.x;
    const float dy = p.y - gradient_.centre.y;
    const float distance = __builtin_sqrtf(dx * dx + dy * dy);
    // A radius of zero or less gives the outer colour everywhere and avoids the division;
    // otherwise distance 5 of radius 20 gives 0.25, a blend weight of 64.
    const float t = radius <= 0 ? 1.0f : std::min(1.0f, distance / radius);
    out[i] = Lerp(inner_, outer_, static_cast<uint32_t>(t * 256.0f));
  }
}

BitmapSource::BitmapSource(const Bitmap& bitmap, const IRect& source, const Matrix& deviceToBitmap,
                           const Paint* paint)
    : bitmap_(bitmap), source_(source), toBitmap_(deviceToBitmap) {
  if (paint != nullptr) {
    alpha_ = AlphaOf(paint->color);
    smooth_ = paint->smoothScaling;
    // This points into the caller's paint, which must therefore outlive the source. An identity
    // matrix is left out to spare the conversion per pixel.
    if (paint->colorMatrix && !paint->colorMatrix->IsIdentity())
      colorMatrix_ = &*paint->colorMatrix;
  }
}

Pixel BitmapSource::Nearest(float u, float v) const {
  // Clamping repeats the edge pixels and keeps bitmap content outside the source rectangle out;
  // that rectangle must not be empty.
  const int32_t x = std::clamp(FloorToInt(u), source_.left, source_.right - 1);
  const int32_t y = std::clamp(FloorToInt(v), source_.top, source_.bottom - 1);
  return bitmap_.At(x, y);
}

Pixel BitmapSource::Bilinear(float u, float v) const {
  // Pixel centres lie at halves, so the shift puts them on whole numbers: u 3.25 becomes 2.75,
  // mixing columns 2 and 3 with fx 192.
  u -= 0.5f;
  v -= 0.5f;
  const int32_t x0 = FloorToInt(u);
  const int32_t y0 = FloorToInt(v);
  const auto fx = static_cast<uint32_t>((u - static_cast<float>(x0)) * 256.0f);
  const auto fy = static_cast<uint32_t>((v - static_cast<float>(y0)) * 256.0f);
  auto at = [this](int32_t x, int32_t y) {
    return bitmap_.At(std::clamp(x, source_.left, source_.right - 1),
                      std::clamp(y, source_.top, source_.bottom - 1));
  };
  const Pixel top = Lerp(at(x0, y0), at(x0 + 1, y0), fx);
  const Pixel bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Lerp(top, bottom, fy);
}

void BitmapSource::Fill(int32_t x, int32_t y, int32_t count, Pixel* out) const {
  Point p = toBitmap_.Map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  for (int32_t i = 0; i < count; ++i) {
    Pixel pixel = smooth_ ? Bilinear(p.x, p.y) : Nearest(p.x, p.y);
    // The matrix works on straight colour, so the pixel is converted there and back.
    if (colorMatrix_ != nullptr) pixel = Premultiply(colorMatrix_->Apply(Unpremultiply(pixel)));
    out[i] = alpha_ == 255 ? pixel : ScalePixel(pixel, alpha_);
    // One device pixel to the right adds the matrix's first column, which saves a full mapping per
    // pixel.
    p.x += toBitmap_.sx;
    p.y += toBitmap_.ky;
  }
}

}  // namespace canvas
