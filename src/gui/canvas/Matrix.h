// A 2D affine transform: x' = sx·x + kx·y + tx, y' = ky·x + sy·y + ty.
#pragma once

#include <optional>

#include "gui/canvas/Geometry.h"

namespace canvas {

struct Matrix {
  float sx = 1, kx = 0, tx = 0;
  float ky = 0, sy = 1, ty = 0;

  static Matrix Translate(float dx, float dy) { return {1, 0, dx, 0, 1, dy}; }
  static Matrix Scale(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Whole or fractional degrees, clockwise on the screen (y points down), about (px, py).
  static Matrix Rotate(float degrees, float px = 0, float py = 0);

  // this × other: `other` applies first.
  Matrix Concat(const Matrix& other) const;
  std::optional<Matrix> Invert() const;

  Point Map(Point p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }
  // The bounding box of the mapped corners.
  Rect MapRect(const Rect& r) const;

  bool IsTranslate() const { return sx == 1 && sy == 1 && kx == 0 && ky == 0; }
  bool IsScaleTranslate() const { return kx == 0 && ky == 0; }
};

}  // namespace canvas
