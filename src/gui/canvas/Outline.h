// A path in device pixels as FreeType holds it (26.6 fixed point), with the two operations
// the canvas asks of FreeType: stroking it and rasterising it into coverage spans.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/canvas/FreeTypeLibrary.h"
#include "gui/canvas/Geometry.h"
#include "gui/canvas/Matrix.h"
#include "gui/canvas/Path.h"

namespace canvas {

// Receives the rows of a rasterised shape, top to bottom, each as runs of equal coverage.
class SpanSink {
 public:
  virtual void Span(int32_t y, int32_t x, int32_t length, uint32_t coverage) = 0;

 protected:
  ~SpanSink() = default;
};

enum class StrokeEnds : uint8_t { kButt, kSquare, kRound };

class Outline {
 public:
  // The path mapped through the matrix; nothing when it is empty or too large for FreeType.
  static std::optional<Outline> FromPath(const Path& path, const Matrix& matrix);
  // A glyph's outline (26.6, y up, pen at the origin) mapped through the matrix.
  static std::optional<Outline> FromGlyph(const FT_Outline& glyph, const Matrix& matrix);

  // The area within half the width of the outline's line; open contours get the given ends.
  std::optional<Outline> Stroke(float width, StrokeEnds ends) const;
  // Coverage spans inside the clip; false when FreeType refused the shape.
  bool Fill(const IRect& clip, SpanSink& sink) const;
  // The box of every point, control points included, rounded out to pixels.
  IRect Bounds() const;

  bool IsOpen() const { return open_; }

 private:
  FT_Outline View() const;

  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<short> contours_;  // index of each contour's last point
  bool open_ = false;
};

}  // namespace canvas
