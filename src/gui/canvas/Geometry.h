// Points and rectangles of the canvas: floats in the drawing calls, integers for pixel areas.
// Right and bottom are exclusive; a rectangle is empty when left >= right or top >= bottom.
#pragma once

#include <algorithm>
#include <cstdint>

namespace canvas {

struct Point {
  float x = 0;
  float y = 0;
};

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  static constexpr Rect FromSize(float x, float y, float width, float height) {
    return {x, y, x + width, y + height};
  }
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
  // Both non-empty and overlapping with positive area: shared edges do not count.
  constexpr bool Intersects(const Rect& o) const {
    return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom &&
           o.top < bottom;
  }
  constexpr Rect Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // The union with an empty rectangle is the other one.
  constexpr Rect Union(const Rect& o) const {
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  constexpr Rect Outset(float dx, float dy) const {
    return {left - dx, top - dy, right + dx, bottom + dy};
  }
  constexpr Rect Offset(float dx, float dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct IRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
  constexpr IRect Intersect(const IRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  constexpr IRect Outset(int32_t d) const { return {left - d, top - d, right + d, bottom + d}; }
  constexpr bool operator==(const IRect&) const = default;
};

// Float to integer toward minus infinity, and to the nearest (halves up), clamped to ±2^24.
int32_t FloorToInt(float v);
inline int32_t RoundToInt(float v) { return FloorToInt(v + 0.5f); }

// The pixels a float rectangle touches at all.
IRect RoundOut(const Rect& r);
// The pixels whose centres lie inside: what a non-anti-aliased fill covers.
IRect RoundToPixelCentres(const Rect& r);

}  // namespace canvas
