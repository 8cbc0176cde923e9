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

// Cached pictures are mostly runs: opaque ones are copied, clear ones skipped, and a pixel that
// repeats the one before over the same destination repeats its result (a translucent panel
// over a plain ground), so most pixels cost a comparison.
void BlendPixelSpan(Pixel* dst, const Pixel* src, int count, uint32_t alpha) {
  if (alpha == 0) return;
  Pixel lastSource = 0;
  Pixel lastDestination = 0;
  Pixel lastResult = 0;
  bool remembered = false;
  for (int i = 0; i < count;) {
    const Pixel s = src[i];
    if (alpha == 255 && AlphaOf(s) == 255) {
      dst[i] = s;
      for (++i; i < count && AlphaOf(src[i]) == 255; ++i) dst[i] = src[i];
      continue;
    }
    if (s == 0) {
      ++i;
      continue;
    }
    const Pixel d = dst[i];
    if (!remembered || s != lastSource || d != lastDestination) {
      const Pixel scaled = alpha == 255 ? s : ScalePixel(s, alpha);
      lastResult = AlphaOf(scaled) == 255 ? scaled : SourceOver(d, scaled);
      lastSource = s;
      lastDestination = d;
      remembered = true;
    }
    dst[i] = lastResult;
    ++i;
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
