// Shapes to fill or stroke, in the canvas's local coordinates: contours of lines and cubic
// curves. The canvas maps a path through its matrix into an `Outline` before rasterising it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/canvas/Geometry.h"

namespace canvas {

class Path {
 public:
  enum class Verb : uint8_t { kMove, kLine, kCubic, kClose };

  void MoveTo(Point p);
  void LineTo(Point p);
  void CubicTo(Point c1, Point c2, Point end);
  void Close();

  void AddRect(const Rect& r);
  // Corners with the radii rx and ry, each limited to half the side.
  void AddRoundRect(const Rect& r, float rx, float ry);
  void AddOval(const Rect& r);
  // Straight segments through the points; closed or left open (a polyline).
  void AddPolygon(std::span<const Point> points, bool closed);

  bool IsEmpty() const { return verbs_.empty(); }
  std::span<const Verb> Verbs() const { return verbs_; }
  std::span<const Point> Points() const { return points_; }
  // True when some contour is not closed: a stroke then has ends.
  bool HasOpenContour() const;

 private:
  std::vector<Verb> verbs_;
  std::vector<Point> points_;  // one per move and line, three per cubic, none per close
};

}  // namespace canvas
