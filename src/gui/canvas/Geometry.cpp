/*
 * Converts floats to pixel integers through one clamped floor, from which the ceiling and both
 * rectangle roundings derive.
 */
#include "gui/canvas/Geometry.h"

namespace canvas {
namespace {

int32_t CeilToInt(float v) { return -FloorToInt(-v); }

}  // namespace

int32_t FloorToInt(float v) {
  constexpr float kLimit = 1 << 24;
  v = std::clamp(v, -kLimit, kLimit);
  const auto t = static_cast<int32_t>(v);
  // The cast truncates toward zero: -1.5 gives -1, which lies above v, so -2 is returned.
  return static_cast<float>(t) > v ? t - 1 : t;
}

IRect RoundOut(const Rect& r) {
  return {FloorToInt(r.left), FloorToInt(r.top), CeilToInt(r.right), CeilToInt(r.bottom)};
}

IRect RoundToPixelCentres(const Rect& r) {
  return {FloorToInt(r.left + 0.5f), FloorToInt(r.top + 0.5f), FloorToInt(r.right + 0.5f),
          FloorToInt(r.bottom + 0.5f)};
}

}  // namespace canvas
