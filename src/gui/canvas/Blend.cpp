#include "gui/canvas/Blend.h"

namespace canvas {

void BlendSolidSpan(Pixel* dst, int count, Pixel color, uint32_t coverage) {
  if (coverage == 0 || color == 0 || count <= 0) return;
  if (coverage != 255) color = ScalePixel(color, coverage);
  if (AlphaOf(color) == 255) {
    for (int i = 0; i < count; ++i) dst[i] = color;
    return;
  }
  const uint32_t inverse = 255 - AlphaOf(color);
  for (int i = 0; i < count; ++i) dst[i] = color + ScalePixel(dst[i], inverse);
}

void BlendMaskedSpan(Pixel* dst, const uint8_t* coverage, int count, Pixel color) {
  if (color == 0) return;
  const bool opaque = AlphaOf(color) == 255;
  for (int i = 0; i < count; ++i) {
    const uint32_t c = coverage[i];
    if (c == 0) continue;
    if (c == 255 && opaque) {
      dst[i] = color;
      continue;
    }
    dst[i] = SourceOver(dst[i], c == 255 ? color : ScalePixel(color, c));
  }
}

void BlendPixelSpan(Pixel* dst, const Pixel* src, int count, uint32_t alpha) {
  if (alpha == 0) return;
  for (int i = 0; i < count; ++i) {
    Pixel s = src[i];
    if (s == 0) continue;
    if (alpha != 255) s = ScalePixel(s, alpha);
    dst[i] = AlphaOf(s) == 255 ? s : SourceOver(dst[i], s);
  }
}

void BlendMaskedPixelSpan(Pixel* dst, const Pixel* src, const uint8_t* coverage, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t c = coverage[i];
    if (c == 0 || src[i] == 0) continue;
    const Pixel s = c == 255 ? src[i] : ScalePixel(src[i], c);
    dst[i] = AlphaOf(s) == 255 ? s : SourceOver(dst[i], s);
  }
}

}  // namespace canvas
