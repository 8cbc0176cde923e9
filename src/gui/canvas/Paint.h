// How a drawing call colours what it covers. Drawing is always source over destination.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/canvas/Color.h"
#include "gui/canvas/Geometry.h"

namespace canvas {

// How a blurred shape combines with the sharp one: the blur alone, the sharp shape with the
// blur around it, only what lies outside the shape, or only what lies inside it.
enum class BlurStyle : uint8_t { kNormal, kSolid, kOuter, kInner };

struct BlurMaskFilter {
  BlurStyle style = BlurStyle::kNormal;
  float sigma = 0;  // pixels; the blur reaches about three sigma from the edge
};

// The sigma of a blur given by its radius, as the frames, glows and blurred texts give it.
inline float BlurRadiusToSigma(float radius) { return radius > 0 ? radius * 0.57735f + 0.5f : 0; }

// A 4×5 matrix on straight colour: row i gives channel i (red, green, blue, alpha) as
// m[5i]·R + m[5i+1]·G + m[5i+2]·B + m[5i+3]·A + m[5i+4], channels and offset in 0 to 255.
struct ColorMatrix {
  std::array<float, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  Color Apply(Color c) const;
  bool IsIdentity() const { return *this == ColorMatrix{}; }
  bool operator==(const ColorMatrix&) const = default;
};

// Inner colour at the centre, outer colour from the radius on, straight blend in between.
// Centre and radius are in the coordinates of the drawing call.
struct RadialGradient {
  Point centre;
  float radius = 0;
  Color inner = kTransparent;
  Color outer = kTransparent;
};

struct Paint {
  enum class Style : uint8_t { kFill, kStroke };

  Color color = kBlack;  // for bitmaps only its alpha counts
  Style style = Style::kFill;
  float strokeWidth = 1;
  bool antiAlias = false;
  bool smoothScaling = false;  // bilinear instead of nearest when a bitmap is scaled or turned
  std::optional<BlurMaskFilter> blur;
  std::optional<ColorMatrix> colorMatrix;
  std::optional<RadialGradient> gradient;  // replaces the colour of a fill or stroke
};

}  // namespace canvas
