/*
 * Builds, combines, inverts and applies affine transforms in plain float arithmetic, with FreeType
 * supplying only the sine and cosine.
 */
#include "gui/canvas/Matrix.h"

#include <ft2build.h>
#include FT_TRIGONOMETRY_H

namespace canvas {

Matrix Matrix::Rotate(float degrees, float px, float py) {
  // FreeType's fixed-point trigonometry: the firmware has no maths library.
  FT_Vector unit;
  // FT_Angle is 16.16 degrees, so 90 becomes 5898240; the unit vector comes back in 16.16 too.
  FT_Vector_Unit(&unit, static_cast<FT_Angle>(degrees * 65536.0f));
  const float c = static_cast<float>(unit.x) / 65536.0f;
  const float s = static_cast<float>(unit.y) / 65536.0f;
  // The translation keeps the pivot in place: 90 degrees about (10, 0) gives tx 10 and ty -10, and
  // (10, 0) maps to itself.
  return {c, -s, px - c * px + s * py, s, c, py - s * px - c * py};
}

Matrix Matrix::Concat(const Matrix& o) const {
  return {sx * o.sx + kx * o.ky, sx * o.kx + kx * o.sy, sx * o.tx + kx * o.ty + tx,
          ky * o.sx + sy * o.ky, ky * o.kx + sy * o.sy, ky * o.tx + sy * o.ty + ty};
}

std::optional<Matrix> Matrix::Invert() const {
  const float det = sx * sy - kx * ky;
  // A zero determinant flattens the plane to a line or point, which cannot be undone.
  if (det == 0) return std::nullopt;
  const float inv = 1.0f / det;
  return Matrix{sy * inv,  -kx * inv, (kx * ty - sy * tx) * inv,
                -ky * inv, sx * inv,  (ky * tx - sx * ty) * inv};
}

Rect Matrix::MapRect(const Rect& r) const {
  const Point corners[] = {Map({r.left, r.top}), Map({r.right, r.top}), Map({r.left, r.bottom}),
                           Map({r.right, r.bottom})};
  Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) {
    out.left = std::min(out.left, p.x);
    out.right = std::max(out.right, p.x);
    out.top = std::min(out.top, p.y);
    out.bottom = std::max(out.bottom, p.y);
  }
  return out;
}

}  // namespace canvas
