#include "gui/canvas/BlurMask.h"

#include <algorithm>

namespace canvas {
namespace {

// Three box blurs of this width come close to a Gaussian of the sigma.
int32_t BoxWidth(float sigma) {
  const int32_t width = RoundToInt(sigma * 1.8799712f);
  return std::max(1, width) | 1;  // odd, so the box is centred
}

// One box pass over `count` values `stride` apart, through a scratch line: a running sum over
// the window, in three stretches so that the inner loop has no bounds tests.
void BoxPass(uint8_t* line, int32_t count, int32_t stride, int32_t radius, uint8_t* scratch) {
  for (int32_t i = 0; i < count; ++i) scratch[i] = line[static_cast<ptrdiff_t>(i) * stride];
  const auto width = static_cast<uint32_t>(2 * radius + 1);
  const uint32_t half = width / 2;
  auto put = [&](int32_t i, uint32_t sum) {
    line[static_cast<ptrdiff_t>(i) * stride] = static_cast<uint8_t>((sum + half) / width);
  };
  uint32_t sum = 0;
  const int32_t lead = std::min(radius, count);
  for (int32_t i = 0; i < lead; ++i) sum += scratch[i];
  int32_t i = 0;
  // The window's left edge is still before the line.
  for (; i < count && i <= radius; ++i) {
    if (i + radius < count) sum += scratch[i + radius];
    put(i, sum);
  }
  // Whole window inside the line.
  for (; i + radius < count; ++i) {
    sum += scratch[i + radius];
    sum -= scratch[i - radius - 1];
    put(i, sum);
  }
  // The window's right edge is past the line.
  for (; i < count; ++i) {
    sum -= scratch[i - radius - 1];
    put(i, sum);
  }
}

// One box pass down every column at once, from `source` into `target`: a running sum per
// column, row after row, which the compiler turns into wide vector code.
void VerticalBoxPass(const Mask& source, Mask& target, int32_t radius, uint32_t* sums) {
  const IRect b = source.Bounds();
  const int32_t w = b.Width();
  const auto width = static_cast<uint32_t>(2 * radius + 1);
  // (sum × reciprocal) >> 16 divides by the window width, rounded, with a tiny error.
  const uint32_t reciprocal = (65536 + width / 2) / width;
  std::fill_n(sums, w, 0u);
  for (int32_t y = b.top; y < std::min(b.top + radius, b.bottom); ++y) {
    const uint8_t* row = source.Row(y);
    for (int32_t x = 0; x < w; ++x) sums[x] += row[x];
  }
  for (int32_t y = b.top; y < b.bottom; ++y) {
    if (y + radius < b.bottom) {
      const uint8_t* entering = source.Row(y + radius);
      for (int32_t x = 0; x < w; ++x) sums[x] += entering[x];
    }
    if (y - radius - 1 >= b.top) {
      const uint8_t* leaving = source.Row(y - radius - 1);
      for (int32_t x = 0; x < w; ++x) sums[x] -= leaving[x];
    }
    uint8_t* out = target.Row(y);
    for (int32_t x = 0; x < w; ++x)
      out[x] = static_cast<uint8_t>(std::min(255u, (sums[x] * reciprocal + 32768) >> 16));
  }
}

template <typename Combine>
void CombineRows(Mask& sharp, const Mask& soft, Combine combine) {
  const IRect b = sharp.Bounds();
  for (int32_t y = b.top; y < b.bottom; ++y) {
    uint8_t* s = sharp.Row(y);
    const uint8_t* g = soft.Row(y);
    for (int32_t x = 0; x < b.Width(); ++x) s[x] = static_cast<uint8_t>(combine(s[x], g[x]));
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
  Mask blurred;
  Mask spare;
  auto scratch = platform::MakePoolArray<uint8_t>(static_cast<size_t>(w));
  auto sums = platform::MakePoolArray<uint32_t>(static_cast<size_t>(w));
  if (!blurred.Allocate(b) || !spare.Allocate(b) || !scratch || !sums) return false;
  const int32_t radius = BoxWidth(filter.sigma) / 2;
  for (int32_t y = b.top; y < b.bottom; ++y) {
    uint8_t* row = spare.Row(y);
    std::copy_n(mask.Row(y), w, row);
    for (int pass = 0; pass < 3; ++pass) BoxPass(row, w, 1, radius, scratch.get());
  }
  VerticalBoxPass(spare, blurred, radius, sums.get());
  VerticalBoxPass(blurred, spare, radius, sums.get());
  VerticalBoxPass(spare, blurred, radius, sums.get());
  switch (filter.style) {
    case BlurStyle::kNormal:
      CombineRows(mask, blurred, [](uint32_t, uint32_t g) { return g; });
      break;
    case BlurStyle::kSolid:
      CombineRows(mask, blurred, [](uint32_t s, uint32_t g) { return std::max(s, g); });
      break;
    case BlurStyle::kOuter:
      CombineRows(mask, blurred, [](uint32_t s, uint32_t g) { return MulDiv255(g, 255 - s); });
      break;
    case BlurStyle::kInner:
      CombineRows(mask, blurred, [](uint32_t s, uint32_t g) { return MulDiv255(g, s); });
      break;
  }
  return true;
}

}  // namespace canvas
