// Colours as the drawing calls take them, and the premultiplied pixels that bitmaps hold.
//
// A `Color` is 0xAARRGGBB with straight (not premultiplied) alpha, as screens and widgets name
// their colours. Bitmap pixels are the same layout with the colour channels already multiplied
// by alpha: blending then needs one multiply per channel, a clear pixel is all zero, and an
// opaque bitmap has the byte order (blue, green, red, alpha) that the frame buffer takes.
#pragma once

#include <cstdint>

namespace canvas {

using Color = uint32_t;
using Pixel = uint32_t;  // premultiplied 0xAARRGGBB

constexpr Color kTransparent = 0x00000000;
constexpr Color kBlack = 0xFF000000;
constexpr Color kWhite = 0xFFFFFFFF;

constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t argb) { return (argb >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t argb) { return argb & 0xFF; }
constexpr uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// a × b / 255, rounded, for bytes.
constexpr uint32_t MulDiv255(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// All four channels of a premultiplied pixel scaled by a / 255, two channels per multiply.
constexpr Pixel ScalePixel(Pixel p, uint32_t a) {
  uint32_t rb = (p & 0x00FF00FF) * a + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t ag = ((p >> 8) & 0x00FF00FF) * a + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

constexpr Pixel Premultiply(Color c) {
  const uint32_t a = AlphaOf(c);
  if (a == 255) return c;
  return PackArgb(a, MulDiv255(RedOf(c), a), MulDiv255(GreenOf(c), a), MulDiv255(BlueOf(c), a));
}

constexpr Color Unpremultiply(Pixel p) {
  const uint32_t a = AlphaOf(p);
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto channel = [a](uint32_t v) { return v >= a ? 255u : (v * 255 + a / 2) / a; };
  return PackArgb(a, channel(RedOf(p)), channel(GreenOf(p)), channel(BlueOf(p)));
}

// Source over destination, both premultiplied.
constexpr Pixel SourceOver(Pixel dst, Pixel src) {
  return src + ScalePixel(dst, 255 - AlphaOf(src));
}

}  // namespace canvas
