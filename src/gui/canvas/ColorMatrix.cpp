/*
 * Runs one straight colour through the four matrix rows, each of which reads the unmodified input
 * channels.
 */
#include <algorithm>

#include "gui/canvas/Paint.h"

namespace canvas {

Color ColorMatrix::Apply(Color c) const {
  const float in[4] = {static_cast<float>(RedOf(c)), static_cast<float>(GreenOf(c)),
                       static_cast<float>(BlueOf(c)), static_cast<float>(AlphaOf(c))};
  uint32_t out[4];
  for (int row = 0; row < 4; ++row) {
    const float* r = &m[static_cast<size_t>(row) * 5];
    const float v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
    // Adding a half before the truncating cast rounds, so 99.6 becomes 100; clamping keeps the
    // value within a byte.
    out[row] = static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
  }
  return PackArgb(out[3], out[0], out[1], out[2]);
}

}  // namespace canvas
