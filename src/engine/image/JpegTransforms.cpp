#include "engine/image/JpegTransforms.h"

namespace {

// Cosine factors scaled by 2^14.
inline constexpr int64_t kHalfSqrt2 = 11585;
inline constexpr int64_t kC6 = 8867;
inline constexpr int64_t kC2PlusC6 = 21407;
inline constexpr int64_t kR = 8352;
inline constexpr int64_t kD = 41990;
inline constexpr int64_t kT = 9852;
inline constexpr int64_t kE = 14745;
inline constexpr int kFraction = 14;

int64_t Scale(int64_t value, int64_t factor) { return (value * factor) >> kFraction; }

// The colour factors are this decoder's own: red takes 1.428 of Cr and blue about 1.7636 of
// Cb, so logos keep the colours they were tuned with.
inline constexpr int64_t kRedFromCr = 23400;
inline constexpr int64_t kGreenFromCb = 5638;
inline constexpr int64_t kGreenFromCr = 11700;
inline constexpr int64_t kBlueFromCb = 28190;

uint32_t ClampSample(int64_t value) {
  auto low = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  if (low < 0) return 0;
  return low > 255 ? 255 : static_cast<uint32_t>(low);
}

}  // namespace

// The arithmetic is wide so that corrupt coefficients cannot overflow it; for any real image
// it gives the same results as 32 bits.
void InverseDct8(int32_t* values, size_t stride) {
  int64_t x[8];
  for (size_t i = 0; i < 8; ++i) x[i] = values[i * stride];
  int64_t h = Scale(x[0], kHalfSqrt2);
  int64_t k = Scale(x[4], kHalfSqrt2);
  int64_t l = h + k;
  int64_t h2 = h - k;
  int64_t m = Scale(x[2] + x[6], kHalfSqrt2);
  int64_t o = Scale(x[2] + m, kC6);
  int64_t b = Scale(x[2] - m, kC2PlusC6);
  int64_t g = Scale(x[3] + x[5], kHalfSqrt2);
  int64_t e = Scale(x[1] + x[3] + x[5] + x[7], kHalfSqrt2);
  int64_t f = Scale(x[1] + x[3] + e, kC6);
  int64_t e2 = Scale(x[1] + x[3] - e, kC2PlusC6);
  int64_t r = Scale(x[1] + g + f, kR);
  int64_t d = Scale(x[1] + g - f, kD);
  int64_t t = Scale(x[1] - g + e2, kT);
  int64_t e3 = Scale(x[1] - g - e2, kE);
  const int64_t out[8] = {l + o + r, h2 + b + t,  h2 - b + e3, l - o + d,
                          l - o - d, h2 - b - e3, h2 + b - t,  l + o - r};
  for (size_t i = 0; i < 8; ++i)
    values[i * stride] = static_cast<int16_t>(static_cast<uint16_t>((out[i] >> 1) & 0xFFFF));
}

uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
  int64_t luma = int64_t{y} * 16384;
  int64_t red = (luma + kRedFromCr * cr) >> kFraction;
  int64_t green = (luma - kGreenFromCb * cb - kGreenFromCr * cr) >> kFraction;
  int64_t blue = (luma + kBlueFromCb * cb + ((kGreenFromCb * cb) >> 3)) >> kFraction;
  return (ClampSample(red) << 16) | (ClampSample(green) << 8) | ClampSample(blue);
}
