/*
 * Carries shapes from the canvas to FreeType: a path or glyph is mapped through a matrix into 26.6
 * points, may be stroked into a second outline, and is then rasterised into spans for a sink. The
 * vectors own the data, and each FreeType call gets a temporary view pointing into them. Points
 * are stored with y down, so the spans and bounds need no flip. Failures come back as an empty
 * optional or as false.
 */
#include "gui/canvas/Outline.h"

#include <algorithm>

#include FT_OUTLINE_H
#include FT_STROKER_H

namespace canvas {
namespace {

// FreeType counts points and contours in a short.
constexpr size_t kMaxPoints = 32000;
// Device coordinates are kept well inside what 26.6 arithmetic handles.
constexpr float kMaxCoordinate = 30000.0f;

// Clamps in pixels before scaling, so 1.5 becomes 96 and no result exceeds 1920000 in size.
FT_Pos ToFixed(float v) {
  return static_cast<FT_Pos>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) * 64.0f);
}

// Frees the stroker on every way out of Stroke, early returns included.
struct StrokerOwner {
  FT_Stroker stroker = nullptr;
  ~StrokerOwner() {
    if (stroker != nullptr) FT_Stroker_Done(stroker);
  }
};

void ForwardSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* sink = static_cast<SpanSink*>(user);
  for (int i = 0; i < count; ++i) sink->Span(y, spans[i].x, spans[i].len, spans[i].coverage);
}

}  // namespace

std::optional<Outline> Outline::FromPath(const Path& path, const Matrix& matrix) {
  Outline out;
  auto points = path.Points();
  size_t next = 0;
  auto add = [&](char tag) {
    const Point p = matrix.Map(points[next++]);
    out.points_.push_back({ToFixed(p.x), ToFixed(p.y)});
    out.tags_.push_back(tag);
  };
  // Records a contour by the index of its last point. The comparison with the previous entry
  // prevents a duplicate when a close is followed by a move or by the end of the path.
  auto endContour = [&] {
    if (!out.points_.empty() &&
        (out.contours_.empty() ||
         out.contours_.back() != static_cast<short>(out.points_.size() - 1)))
      out.contours_.push_back(static_cast<short>(out.points_.size() - 1));
  };
  for (Path::Verb verb : path.Verbs()) {
    // A cubic adds three points, the most of any verb, so this one check covers each case and
    // keeps the indices within a short.
    if (out.points_.size() + 3 > kMaxPoints) return std::nullopt;
    switch (verb) {
      case Path::Verb::kMove:
        endContour();
        add(FT_CURVE_TAG_ON);
        break;
      case Path::Verb::kLine:
        add(FT_CURVE_TAG_ON);
        break;
      case Path::Verb::kCubic:
        add(FT_CURVE_TAG_CUBIC);
        add(FT_CURVE_TAG_CUBIC);
        add(FT_CURVE_TAG_ON);
        break;
      case Path::Verb::kClose:
        endContour();
        break;
    }
  }
  // Ends a last contour that has no closing verb.
  endContour();
  out.open_ = path.HasOpenContour();
  if (out.points_.empty()) return std::nullopt;
  return out;
}

std::optional<Outline> Outline::FromGlyph(const FT_Outline& glyph, const Matrix& matrix) {
  if (glyph.n_points <= 0 || glyph.n_contours <= 0) return std::nullopt;
  Outline out;
  for (short i = 0; i < glyph.n_points; ++i) {
    const FT_Vector v = glyph.points[i];
    // Glyph points have y up, so y is negated before the matrix, which expects y down.
    const Point p = matrix.Map({static_cast<float>(v.x) / 64.0f, static_cast<float>(-v.y) / 64.0f});
    out.points_.push_back({ToFixed(p.x), ToFixed(p.y)});
    // Keeps just the bits that tell on-curve from control points and drops the rest of the tag.
    out.tags_.push_back(static_cast<char>(FT_CURVE_TAG(glyph.tags[i])));
  }
  out.contours_.assign(glyph.contours, glyph.contours + glyph.n_contours);
  return out;
}

// The view borrows the vectors' storage, so it must not be used after they are resized or
// destroyed.
FT_Outline Outline::View() const {
  FT_Outline outline{};
  outline.n_points = static_cast<short>(points_.size());
  outline.n_contours = static_cast<short>(contours_.size());
  outline.points = const_cast<FT_Vector*>(points_.data());
  outline.tags = const_cast<char*>(tags_.data());
  outline.contours = const_cast<short*>(contours_.data());
  outline.flags = FT_OUTLINE_NONE;
  return outline;
}

std::optional<Outline> Outline::Stroke(float width, StrokeEnds ends) const {
  FT_Library library = FreeTypeLibrary();
  StrokerOwner owner;
  if (library == nullptr || FT_Stroker_New(library, &owner.stroker) != 0) return std::nullopt;
  // Indexed by StrokeEnds, so the order must follow that enum.
  constexpr FT_Stroker_LineCap kCaps[] = {FT_STROKER_LINECAP_BUTT, FT_STROKER_LINECAP_SQUARE,
                                          FT_STROKER_LINECAP_ROUND};
  // The stroker takes a radius, hence half the width; the miter limit of 4 is in 16.16.
  FT_Stroker_Set(owner.stroker, ToFixed(width / 2), kCaps[static_cast<int>(ends)],
                 FT_STROKER_LINEJOIN_MITER_FIXED, 4 << 16);
  FT_Outline source = View();
  if (FT_Stroker_ParseOutline(owner.stroker, &source, open_) != 0) return std::nullopt;
  FT_UInt pointCount = 0;
  FT_UInt contourCount = 0;
  if (FT_Stroker_GetCounts(owner.stroker, &pointCount, &contourCount) != 0 || pointCount == 0 ||
      pointCount > kMaxPoints)
    return std::nullopt;
  Outline out;
  out.points_.resize(pointCount);
  out.tags_.resize(pointCount);
  out.contours_.resize(contourCount);
  FT_Outline target = out.View();
  // Export appends after the counts it finds, so they start at zero while the vectors already have
  // room for the points and contours.
  target.n_points = 0;
  target.n_contours = 0;
  FT_Stroker_Export(owner.stroker, &target);
  out.points_.resize(static_cast<size_t>(target.n_points));
  out.tags_.resize(static_cast<size_t>(target.n_points));
  out.contours_.resize(static_cast<size_t>(target.n_contours));
  return out;
}

bool Outline::Fill(const IRect& clip, SpanSink& sink) const {
  FT_Library library = FreeTypeLibrary();
  // An empty clip leaves nothing to draw and counts as success.
  if (library == nullptr || clip.IsEmpty()) return library != nullptr;
  FT_Outline outline = View();
  FT_Raster_Params params{};
  params.source = &outline;
  // Direct mode hands spans to the callback instead of writing a bitmap, with the clip box
  // limiting them.
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = ForwardSpans;
  params.user = &sink;
  params.clip_box = {clip.left, clip.top, clip.right, clip.bottom};
  return FT_Outline_Render(library, &outline, &params) == 0;
}

IRect Outline::Bounds() const {
  if (points_.empty()) return {};
  FT_Pos l = points_[0].x, r = l, t = points_[0].y, b = t;
  for (const FT_Vector& v : points_) {
    l = std::min(l, v.x);
    r = std::max(r, v.x);
    t = std::min(t, v.y);
    b = std::max(b, v.y);
  }
  // The shift rounds down and the added 63 rounds up: 65 gives 1 as a left edge and 2 as a right
  // edge.
  return {static_cast<int32_t>(l >> 6), static_cast<int32_t>(t >> 6),
          static_cast<int32_t>((r + 63) >> 6), static_cast<int32_t>((b + 63) >> 6)};
}

}  // namespace canvas
