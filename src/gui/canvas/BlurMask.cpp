#include "gui/canvas/BlurMask.h"

#include <algorithm>

namespace canvas {
namespace {

// Three box blurs of this width come close to a Gaussian of the sigma.
int32_t BoxWidth(float sigma) {
  const int32_t width = RoundToInt(sigma * 1.8799712f);
  return std::max(1, width) | 1;  // odd, so the box is centred
}

// One box pass over `count` values `stride` apart, through a scratch line.
void BoxPass(uint8_t* line, int32_t count, int32_t stride, int32_t radius, uint8_t* scratch) {
  for (int32_t i = 0; i < count; ++i) scratch[i] = line[static_cast<ptrdiff_t>(i) * stride];
  const int32_t width = 2 * radius + 1;
  uint32_t sum = 0;
  for (int32_t i = 0; i < std::min(radius, count); ++i) sum += scratch[i];
  for (int32_t i = 0; i < count; ++i) {
    if (i + radius < count) sum += scratch[i + radius];
    if (i - radius - 1 >= 0) sum -= scratch[i - radius - 1];
    line[static_cast<ptrdiff_t>(i) * stride] = static_cast<uint8_t>((sum + width / 2) / width);
  }
}

}  // namespace

int32_t BlurExtent(float sigma) {
  if (sigma <= 0) return 0;
  return 3 * (BoxWidth(sigma) / 2) + 1;
}

bool BlurMask(Mask& mask, const BlurMaskFilter& filter) {
  if (filter.sigma <= 0 || mask.IsEmpty()) return true;
  const IRect b = mask.Bounds();
  const int32_t w = b.Width();
  const int32_t h = b.Height();
  Mask blurred;
  auto scratch = platform::MakePoolArray<uint8_t>(static_cast<size_t>(std::max(w, h)));
  if (!blurred.Allocate(b) || !scratch) return false;
  for (int32_t y = b.top; y < b.bottom; ++y) std::copy_n(mask.Row(y), w, blurred.Row(y));
  const int32_t radius = BoxWidth(filter.sigma) / 2;
  for (int pass = 0; pass < 3; ++pass) {
    for (int32_t y = b.top; y < b.bottom; ++y) BoxPass(blurred.Row(y), w, 1, radius, scratch.get());
    for (int32_t x = 0; x < w; ++x) BoxPass(blurred.Row(b.top) + x, h, w, radius, scratch.get());
  }
  for (int32_t y = b.top; y < b.bottom; ++y) {
    uint8_t* sharp = mask.Row(y);
    const uint8_t* soft = blurred.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t s = sharp[x];
      const uint32_t g = soft[x];
      switch (filter.style) {
        case BlurStyle::kNormal:
          sharp[x] = static_cast<uint8_t>(g);
          break;
        case BlurStyle::kSolid:
          sharp[x] = static_cast<uint8_t>(std::max(s, g));
          break;
        case BlurStyle::kOuter:
          sharp[x] = static_cast<uint8_t>(MulDiv255(g, 255 - s));
          break;
        case BlurStyle::kInner:
          sharp[x] = static_cast<uint8_t>(MulDiv255(g, s));
          break;
      }
    }
  }
  return true;
}

}  // namespace canvas
