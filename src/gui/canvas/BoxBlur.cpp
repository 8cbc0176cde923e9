/*
 * Averages each pixel with its neighbours, first along the rows and then down the columns. The
 * colour channels are split into byte planes, in two sets: the row pass goes from the first set to
 * the second, the column pass back again, and the result is packed into the bitmap. Both passes
 * share one line routine, told apart by the stride, and one table of quotients.
 */
#include "gui/canvas/BoxBlur.h"

#include <algorithm>
#include <array>

#include "platform/Pool.h"

namespace canvas {

namespace {

constexpr int32_t kTaps = 2 * BOX_BLUR_RADIUS + 1;
// The largest window sum of one channel.
constexpr int32_t kMaxSum = kTaps * 256;

// sum / 21 for every window sum, so that the passes never divide.
const std::array<uint8_t, kMaxSum>& DivisionTable() {
  // Built on the first call and kept. The largest real sum is 21 × 255 = 5355, inside the 5376
  // entries, so a window sum needs no range test. The quotient is cut, not rounded: 41 gives 1.
  static const auto table = [] {
    std::array<uint8_t, kMaxSum> t{};
    for (int32_t i = 0; i < kMaxSum; ++i)
      t[static_cast<size_t>(i)] = static_cast<uint8_t>(i / kTaps);
    return t;
  }();
  return table;
}

// One pass of the running window over `count` samples `stride` apart, for the three planes.
void BlurLine(const uint8_t* in[3], uint8_t* out[3], int32_t count, int32_t stride) {
  const auto& divide = DivisionTable();
  for (int32_t channel = 0; channel < 3; ++channel) {
    const uint8_t* src = in[channel];
    uint8_t* dst = out[channel];
    // With count 5, index −3 reads sample 0 and index 9 reads sample 4; count must be at least 1.
    auto at = [&](int32_t i) {
      return static_cast<int32_t>(
          src[static_cast<ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]);
    };
    int32_t sum = 0;
    for (int32_t i = -BOX_BLUR_RADIUS; i <= BOX_BLUR_RADIUS; ++i) sum += at(i);
    for (int32_t i = 0; i < count; ++i) {
      dst[static_cast<ptrdiff_t>(i) * stride] = divide[static_cast<size_t>(sum)];
      // Slides the window to i + 1: at i = 0, sample 11 enters and −10 leaves. Samples already
      // passed are read again, so input and output must be different planes.
      sum += at(i + BOX_BLUR_RADIUS + 1) - at(i - BOX_BLUR_RADIUS);
    }
  }
}

}  // namespace

bool BoxBlur(Bitmap& bitmap, int32_t width, int32_t height) {
  const int32_t w = std::min(width, bitmap.Width());
  const int32_t h = std::min(height, bitmap.Height());
  if (w <= 0 || h <= 0) return true;
  const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
  auto source = platform::MakePoolArray<uint8_t>(plane * 3);
  auto across = platform::MakePoolArray<uint8_t>(plane * 3);
  if (!source || !across) return false;
  uint8_t* src[3] = {source.get(), source.get() + plane, source.get() + 2 * plane};
  uint8_t* mid[3] = {across.get(), across.get() + plane, across.get() + 2 * plane};
  for (int32_t y = 0; y < h; ++y) {
    const Pixel* row = bitmap.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      src[0][i] = static_cast<uint8_t>(row[x] >> 16);
      src[1][i] = static_cast<uint8_t>(row[x] >> 8);
      src[2][i] = static_cast<uint8_t>(row[x]);
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(w);
    const uint8_t* in[3] = {src[0] + start, src[1] + start, src[2] + start};
    uint8_t* out[3] = {mid[0] + start, mid[1] + start, mid[2] + start};
    BlurLine(in, out, w, 1);
  }
  // The vertical pass writes back into the source planes.
  for (int32_t x = 0; x < w; ++x) {
    // Neighbours in a column lie w bytes apart in a plane, hence the stride.
    const uint8_t* in[3] = {mid[0] + x, mid[1] + x, mid[2] + x};
    uint8_t* out[3] = {src[0] + x, src[1] + x, src[2] + x};
    BlurLine(in, out, h, w);
  }
  for (int32_t y = 0; y < h; ++y) {
    Pixel* row = bitmap.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      // Alpha was not carried through the planes, so it is set to full here.
      row[x] = 0xFF000000u | static_cast<uint32_t>(src[0][i]) << 16 |
               static_cast<uint32_t>(src[1][i]) << 8 | src[2][i];
    }
  }
  return true;
}

}  // namespace canvas
