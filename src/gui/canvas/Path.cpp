/*
 * Records shapes as a list of verbs and a separate list of the points they use, which a reader has
 * to walk in step. The shape helpers go through the four basic calls, so the number of points per
 * verb is settled there.
 */
#include "gui/canvas/Path.h"

#include <algorithm>

namespace canvas {

// Control points at this fraction of the radius draw a quarter circle as one cubic.
constexpr float kQuarterArc = 0.5522848f;

void Path::MoveTo(Point p) {
  verbs_.push_back(Verb::kMove);
  points_.push_back(p);
}

void Path::LineTo(Point p) {
  // A path has to begin with a move, so a first line becomes one and draws no segment.
  if (verbs_.empty()) return MoveTo(p);
  verbs_.push_back(Verb::kLine);
  points_.push_back(p);
}

void Path::CubicTo(Point c1, Point c2, Point end) {
  // Without a current point, the first control point doubles as the start.
  if (verbs_.empty()) MoveTo(c1);
  verbs_.push_back(Verb::kCubic);
  points_.push_back(c1);
  points_.push_back(c2);
  points_.push_back(end);
}

void Path::Close() {
  if (!verbs_.empty() && verbs_.back() != Verb::kClose) verbs_.push_back(Verb::kClose);
}

void Path::AddRect(const Rect& r) {
  MoveTo({r.left, r.top});
  LineTo({r.right, r.top});
  LineTo({r.right, r.bottom});
  LineTo({r.left, r.bottom});
  Close();
}

void Path::AddRoundRect(const Rect& r, float rx, float ry) {
  // A radius of 80 on a side of 100 becomes 50, so opposite corners meet but do not cross.
  rx = std::clamp(rx, 0.0f, r.Width() / 2);
  ry = std::clamp(ry, 0.0f, r.Height() / 2);
  if (rx == 0 || ry == 0) return AddRect(r);
  // For a radius of 10 the control points lie about 5.52 from the arc's ends, towards the corner.
  const float kx = rx * kQuarterArc;
  const float ky = ry * kQuarterArc;
  MoveTo({r.left + rx, r.top});
  LineTo({r.right - rx, r.top});
  CubicTo({r.right - rx + kx, r.top}, {r.right, r.top + ry - ky}, {r.right, r.top + ry});
  LineTo({r.right, r.bottom - ry});
  CubicTo({r.right, r.bottom - ry + ky}, {r.right - rx + kx, r.bottom}, {r.right - rx, r.bottom});
  LineTo({r.left + rx, r.bottom});
  CubicTo({r.left + rx - kx, r.bottom}, {r.left, r.bottom - ry + ky}, {r.left, r.bottom - ry});
  LineTo({r.left, r.top + ry});
  CubicTo({r.left, r.top + ry - ky}, {r.left + rx - kx, r.top}, {r.left + rx, r.top});
  Close();
}

// With both radii at half the side, the straight edges shrink to zero length.
void Path::AddOval(const Rect& r) { AddRoundRect(r, r.Width() / 2, r.Height() / 2); }

void Path::AddPolygon(std::span<const Point> points, bool closed) {
  if (points.empty()) return;
  MoveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  if (closed) Close();
}

bool Path::HasOpenContour() const {
  for (size_t i = 0; i < verbs_.size(); ++i) {
    // A contour ends at the last verb or before a move, so even a lone move counts as open.
    const bool contourEnds = i + 1 == verbs_.size() || verbs_[i + 1] == Verb::kMove;
    if (contourEnds && verbs_[i] != Verb::kClose) return true;
  }
  return false;
}

}  // namespace canvas
