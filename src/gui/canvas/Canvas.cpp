/*
 * Turns drawing calls into blended pixels of the target bitmap. Shapes become an outline in canvas
 * pixels, the outline is filled as spans of coverage, and the blender cuts those to the clip and
 * mixes in a colour or a pixel source. Blurred shapes and cached glyphs take a detour through a
 * coverage mask, while grid-aligned rectangles and bitmaps skip the outline and write rows
 * directly. The matrix, the clip rectangle and the index of the clip mask form one state that is
 * saved and restored together. The clip rectangle only shrinks between restores and stays inside
 * both the target and the current mask, which lets the row code index without further tests.
 */
#include "gui/canvas/Canvas.h"

#include <algorithm>

#include "gui/canvas/Blend.h"
#include "gui/canvas/BlurMask.h"
#include "gui/canvas/PixelSource.h"
#include "gui/canvas/Utf16.h"

#include FT_OUTLINE_H

namespace canvas {

// Without anti-aliasing a pixel is in when more than half of it is covered, so that a pixel cut
// exactly in half by an edge belongs to one side only.
constexpr uint32_t kHalfCoverage = 128;

// Turns coverage into blended pixels: clipped to the clip rectangle, multiplied by the clip
// mask, thresholded when anti-aliasing is off, coloured by one colour or a pixel source.
class Canvas::Blender final : public SpanSink {
 public:
  // The scratch rows hold a row of the target each.
  Blender(Canvas& canvas, bool antiAlias)
      : target_(*canvas.target_),
        clip_(canvas.state_.clip),
        clipMask_(canvas.ClipMask()),
        antiAlias_(antiAlias),
        coverage_(canvas.coverageScratch_.data()),
        pixels_(canvas.pixelScratch_.data()) {}

  void SetColor(Pixel color) { color_ = color; }
  // A source takes precedence over the colour. It is not owned, so it must stay alive until the
  // fill is done.
  void SetSource(const PixelSource* source) { source_ = source; }

  // The threshold comes before clipping, so a span that drops to zero costs nothing more. A plain
  // colour without a clip mask needs no coverage row; the other cases spread the coverage over the
  // scratch row and share BlendRun.
  void Span(int32_t y, int32_t x, int32_t length, uint32_t coverage) override {
    if (!antiAlias_) coverage = coverage > kHalfCoverage ? 255 : 0;
    if (coverage == 0 || !ClipRun(y, x, length)) return;
    if (clipMask_ == nullptr && source_ == nullptr) {
      BlendSolidSpan(target_.Row(y) + x, length, color_, coverage);
      return;
    }
    std::fill_n(coverage_, length, static_cast<uint8_t>(coverage));
    BlendRun(y, x, length);
  }

  // A run with its own coverage per pixel.
  void CoverageRow(int32_t y, int32_t x, int32_t length, const uint8_t* coverage) {
    // ClipRun moves x, so the old start is kept to skip the same number of coverage bytes.
    const int32_t start = x;
    if (!ClipRun(y, x, length)) return;
    uint8_t* row = coverage_;
    std::copy_n(coverage + (x - start), length, row);
    if (!antiAlias_)
      for (int32_t i = 0; i < length; ++i) row[i] = row[i] > kHalfCoverage ? 255 : 0;
    BlendRun(y, x, length);
  }

 private:
  // Cuts the run to the clip, changing x and length in place. With a clip from 10 to 20, a run at
  // 5 of length 8 ends at 13 and becomes x = 10, length = 3. False means that nothing is left, and
  // then the two values must not be used. A run that passes is no longer than a target row, so it
  // fits the scratch rows.
  bool ClipRun(int32_t y, int32_t& x, int32_t& length) const {
    if (y < clip_.top || y >= clip_.bottom) return false;
    const int32_t end = std::min(x + length, clip_.right);
    x = std::max(x, clip_.left);
    length = end - x;
    return length > 0;
  }

  // Blends the run whose coverage is in coverage_.
  void BlendRun(int32_t y, int32_t x, int32_t length) {
    uint8_t* row = coverage_;
    // The clip mask is multiplied in after the threshold, so a soft clip edge stays soft even when
    // the shape itself is drawn without anti-aliasing. The clip lies inside the mask's bounds,
    // which keeps the offset valid.
    if (clipMask_ != nullptr) {
      const uint8_t* mask = clipMask_->Row(y) + (x - clipMask_->Bounds().left);
      for (int32_t i = 0; i < length; ++i)
        row[i] = static_cast<uint8_t>(MulDiv255(row[i], mask[i]));
    }
    Pixel* dst = target_.Row(y) + x;
    if (source_ == nullptr) return BlendMaskedSpan(dst, row, length, color_);
    source_->Fill(x, y, length, pixels_);
    BlendMaskedPixelSpan(dst, pixels_, row, length);
  }

  // The clip is a copy, and the pointers lead into the canvas's vectors. A blender must therefore
  // not be kept across a change of target or clip, which may reallocate them.
  Bitmap& target_;
  IRect clip_;
  const Mask* clipMask_;
  bool antiAlias_;
  Pixel color_ = 0;
  const PixelSource* source_ = nullptr;
  uint8_t* coverage_;
  Pixel* pixels_;
};

namespace {

// Writes spans into a mask (which the shape's spans never overlap).
class MaskSink final : public SpanSink {
 public:
  MaskSink(Mask& mask, bool antiAlias) : mask_(mask), antiAlias_(antiAlias) {}
  // Positions are canvas pixels, cut to the mask's bounds and then taken relative to its left
  // edge. Coverage replaces what is there instead of adding to it.
  void Span(int32_t y, int32_t x, int32_t length, uint32_t coverage) override {
    const IRect& b = mask_.Bounds();
    if (!antiAlias_) coverage = coverage > kHalfCoverage ? 255 : 0;
    if (y < b.top || y >= b.bottom) return;
    const int32_t start = std::max(x, b.left);
    const int32_t end = std::min(x + length, b.right);
    if (start < end)
      std::fill_n(mask_.Row(y) + (start - b.left), end - start, static_cast<uint8_t>(coverage));
  }

 private:
  Mask& mask_;
  bool antiAlias_;
};

// The colour matrix works on the colour before premultiplication, so it is applied first.
Pixel PaintColor(const Paint& paint) {
  return Premultiply(paint.colorMatrix ? paint.colorMatrix->Apply(paint.color) : paint.color);
}

// The cast drops the fraction: 3.0 comes back equal, 3.5 comes back as 3 and fails. There is no
// tolerance, so a value slightly off the grid counts as fractional.
bool IsIntegral(float v) { return static_cast<float>(static_cast<int32_t>(v)) == v; }

// The paint's blur when it has one that blurs at all.
const BlurMaskFilter* ActiveBlur(const Paint& paint) {
  // The pointer leads into the paint, so callers that switch the blur off do so in a copy.
  return paint.blur.has_value() && paint.blur->sigma > 0 ? &paint.blur.value() : nullptr;
}

}  // namespace

// An empty bitmap is treated like none, so the drawing calls test one pointer only. Saved states
// and masks go too, since they describe the previous target. The bitmap is not owned and must
// outlive its use here.
void Canvas::SetTarget(Bitmap* target) {
  target_ = target != nullptr && !target->IsEmpty() ? target : nullptr;
  state_ = {};
  state_.clip = target_ != nullptr ? target_->Bounds() : IRect{};
  stack_.clear();
  masks_.clear();
  const auto width = static_cast<size_t>(target_ != nullptr ? target_->Width() : 0);
  coverageScratch_.assign(width, 0);
  pixelScratch_.assign(width, 0);
}

// Copies the matrix, the clip rectangle and the mask's index, but not the mask's pixels.
int Canvas::Save() {
  stack_.push_back(state_);
  return static_cast<int>(stack_.size()) - 1;
}

// Without a matching save this does nothing.
void Canvas::Restore() {
  if (stack_.empty()) return;
  // The current mask is the last one in the list. If mask 0 was current at the save and two
  // polygon clips added 1 and 2, the list shrinks back to one entry; with no mask the index is −1
  // and the list becomes empty.
  state_ = stack_.back();
  stack_.pop_back();
  // Masks made since the save are no longer reachable: they were pushed after the saved one.
  masks_.resize(static_cast<size_t>(state_.mask) + 1);
}

// A negative count restores everything, and a count at or above the present depth changes nothing.
void Canvas::RestoreToCount(int count) {
  while (static_cast<int>(stack_.size()) > std::max(count, 0)) Restore();
}

void Canvas::Translate(float dx, float dy) { Concat(Matrix::Translate(dx, dy)); }
void Canvas::Scale(float sx, float sy) { Concat(Matrix::Scale(sx, sy)); }
void Canvas::Rotate(float degrees, float px, float py) { Concat(Matrix::Rotate(degrees, px, py)); }
// The new matrix acts on coordinates before the existing one: after Scale(2, 2), Translate(5, 0)
// moves drawing by 10 canvas pixels.
void Canvas::Concat(const Matrix& m) { state_.matrix = state_.matrix.Concat(m); }

// Stays with a plain rectangle while its edges fall on whole pixels or need no softening. A turned
// rectangle, or a fractional one with anti-aliasing, needs a coverage mask.
void Canvas::ClipRect(const Rect& r, bool antiAlias) {
  const Matrix& m = state_.matrix;
  if (m.IsScaleTranslate()) {
    const Rect device = m.MapRect(r);
    const bool exact = IsIntegral(device.left) && IsIntegral(device.top) &&
                       IsIntegral(device.right) && IsIntegral(device.bottom);
    if (!antiAlias || exact) {
      state_.clip = state_.clip.Intersect(RoundToPixelCentres(device));
      return;
    }
  }
  const Point corners[] = {
      {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  ClipPolygon(corners, antiAlias);
}

void Canvas::ClipPolygon(std::span<const Point> points, bool antiAlias) {
  if (state_.clip.IsEmpty()) return;
  Path path;
  path.AddPolygon(points, true);
  const auto outline = Outline::FromPath(path, state_.matrix);
  // Limiting the mask to the present clip saves memory and keeps the new clip inside the old one.
  const IRect bounds = outline.has_value() ? outline->Bounds().Intersect(state_.clip) : IRect{};
  Mask mask;
  if (!outline.has_value() || bounds.IsEmpty() || !mask.Allocate(bounds)) {
    state_.clip = {};  // nothing inside, or no memory for the mask: draw nothing
    return;
  }
  MaskSink sink(mask, antiAlias);
  outline->Fill(bounds, sink);
  // Both clips must hold, so their coverages are multiplied: 128 and 128 leave about 64. This has
  // to happen before the push below, which may move the masks that `previous` points into.
  if (const Mask* previous = ClipMask()) {
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
      uint8_t* row = mask.Row(y);
      const uint8_t* old = previous->Row(y) + (bounds.left - previous->Bounds().left);
      for (int32_t i = 0; i < bounds.Width(); ++i)
        row[i] = static_cast<uint8_t>(MulDiv255(row[i], old[i]));
    }
  }
  // The rectangle shrinks to the mask's bounds together with the index, so each pixel inside the
  // clip has a mask byte.
  masks_.push_back(std::move(mask));
  state_.mask = static_cast<int>(masks_.size()) - 1;
  state_.clip = bounds;
}

void Canvas::Clear(Color color) {
  if (target_ == nullptr) return;
  const Pixel p = Premultiply(color);
  for (int32_t y = state_.clip.top; y < state_.clip.bottom; ++y)
    std::fill_n(target_->Row(y) + state_.clip.left, state_.clip.Width(), p);
}

// Rectangles on the pixel grid, one colour, no mask: straight row fills.
bool Canvas::FillRectFast(const Rect& r, const Paint& paint) {
  // Each of these needs varying colour, varying coverage or a real outline, which a row fill
  // cannot give.
  if (paint.gradient || ActiveBlur(paint) != nullptr || ClipMask() != nullptr ||
      !state_.matrix.IsScaleTranslate())
    return false;
  const Rect device = state_.matrix.MapRect(r);
  if (paint.antiAlias && !(IsIntegral(device.left) && IsIntegral(device.top) &&
                           IsIntegral(device.right) && IsIntegral(device.bottom)))
    return false;
  const IRect area = RoundToPixelCentres(device).Intersect(state_.clip);
  const Pixel color = PaintColor(paint);
  for (int32_t y = area.top; y < area.bottom; ++y)
    BlendSolidSpan(target_->Row(y) + area.left, area.Width(), color, 255);
  // Also true when the clip leaves nothing, as the rectangle is then dealt with and needs no path.
  return true;
}

void Canvas::DrawRect(const Rect& r, const Paint& paint) {
  if (target_ == nullptr || r.IsEmpty()) return;
  if (paint.style == Paint::Style::kFill) {
    if (FillRectFast(r, paint)) return;
  } else if (!paint.antiAlias && paint.strokeWidth <= 1 && state_.matrix.IsScaleTranslate()) {
    // A hairline frame without anti-aliasing lies on the rectangle's own edge pixels.
    const IRect a = RoundToPixelCentres(state_.matrix.MapRect(r));
    if (a.IsEmpty()) return;
    // The copy is a fill, so the nested calls take the other branch and do not come back here.
    Paint fill = paint;
    fill.style = Paint::Style::kFill;
    Save();
    // The strips are already in canvas pixels; under the old matrix they would be mapped twice.
    // Restore brings it back.
    SetMatrix({});
    const auto f = [](int32_t v) { return static_cast<float>(v); };
    // For a frame from (2, 3) to (7, 6) these are row 3, row 5, and columns 2 and 6 of row 4
    // alone: the sides leave out the rows already drawn.
    DrawRect({f(a.left), f(a.top), f(a.right), f(a.top + 1)}, fill);
    DrawRect({f(a.left), f(a.bottom - 1), f(a.right), f(a.bottom)}, fill);
    DrawRect({f(a.left), f(a.top + 1), f(a.left + 1), f(a.bottom - 1)}, fill);
    DrawRect({f(a.right - 1), f(a.top + 1), f(a.right), f(a.bottom - 1)}, fill);
    Restore();
    return;
  }
  Path path;
  path.AddRect(r);
  DrawShape(path, paint);
}

void Canvas::DrawRoundRect(const Rect& r, float rx, float ry, const Paint& paint) {
  // Without a radius on both axes the corners are square, and DrawRect may have a faster way.
  if (rx <= 0 || ry <= 0) return DrawRect(r, paint);
  if (target_ == nullptr || r.IsEmpty()) return;
  Path path;
  path.AddRoundRect(r, rx, ry);
  DrawShape(path, paint);
}

void Canvas::DrawOval(const Rect& r, const Paint& paint) {
  if (target_ == nullptr || r.IsEmpty()) return;
  Path path;
  path.AddOval(r);
  DrawShape(path, paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  const Point points[] = {from, to};
  DrawPolyline(points, paint);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  if (target_ == nullptr || points.size() < 2) return;
  Path path;
  path.AddPolygon(points, false);
  Paint stroke = paint;
  // An open line has no inside to fill, so the paint's own style is overridden.
  stroke.style = Paint::Style::kStroke;
  DrawShape(path, stroke);
}

void Canvas::DrawShape(const Path& path, const Paint& paint) {
  Matrix matrix = state_.matrix;
  const bool stroke = paint.style == Paint::Style::kStroke;
  // Without anti-aliasing a one-pixel line at whole coordinates runs exactly between two rows
  // of pixels. A quarter-pixel nudge gives the tie to the row below and the column to the
  // right, and makes a line from x0 to x1 cover the pixels x0 to x1 − 1.
  if (stroke && !paint.antiAlias) matrix = Matrix::Translate(0.25f, 0.25f).Concat(matrix);
  // With the nudge, a horizontal line of width 1 at y = 5 covers 4.75 to 5.75 instead of 4.5 to
  // 5.5. Row 5 gets three quarters and row 4 one quarter, so the threshold keeps row 5 alone.
  auto outline = Outline::FromPath(path, matrix);
  if (!outline) return;
  if (stroke) {
    // The outline has already been through the matrix, so the width counts in canvas pixels and
    // does not grow with the scale. Anything thinner than one pixel is drawn as one.
    outline = outline->Stroke(std::max(paint.strokeWidth, 1.0f), StrokeEnds::kButt);
    if (!outline) return;
  }
  FillOutline(*outline, paint);
}

// Expects the outline in canvas pixels; the matrix is used here only to place the gradient.
void Canvas::FillOutline(const Outline& outline, const Paint& paint) {
  if (state_.clip.IsEmpty()) return;
  if (const BlurMaskFilter* blur = ActiveBlur(paint)) {
    const int32_t extent = BlurExtent(blur->sigma);
    // The clip is widened too, because shape parts just outside it still bleed in. Sigma 2 gives a
    // box of 5 and an extent of 7, so a clip from 0 to 100 takes in shape from −7 to 107. DrawMask
    // cuts the result back to the real clip.
    const IRect area = outline.Bounds().Outset(extent).Intersect(state_.clip.Outset(extent));
    Mask mask;
    if (area.IsEmpty() || !mask.Allocate(area)) return;
    MaskSink sink(mask, paint.antiAlias);
    if (!outline.Fill(area, sink)) return;
    if (!BlurMask(mask, *blur)) return;
    Paint sharp = paint;
    // The mask is blurred by now; with the blur left in, DrawMask would blur it again.
    sharp.blur.reset();
    sharp.antiAlias = true;  // the blur is the edge
    return DrawMask(mask, 0, 0, sharp);
  }
  Blender blender(*this, paint.antiAlias);
  // Declared outside the branch because the blender keeps a pointer to it until the fill ends.
  std::optional<GradientSource> gradient;
  auto inverse = state_.matrix.Invert();
  // The inverse takes canvas pixels back to the local coordinates in which the gradient is given.
  // A matrix without an inverse leaves the plain colour.
  if (paint.gradient && inverse) {
    gradient.emplace(*paint.gradient, *inverse);
    blender.SetSource(&*gradient);
  }
  blender.SetColor(PaintColor(paint));
  outline.Fill(state_.clip, blender);
}

// Draws the mask moved by (dx, dy) from its own bounds, in canvas pixels and without the matrix.
void Canvas::DrawMask(const Mask& mask, int32_t dx, int32_t dy, const Paint& paint) {
  if (target_ == nullptr || mask.IsEmpty() || state_.clip.IsEmpty()) return;
  const IRect b = mask.Bounds();
  if (const BlurMaskFilter* blur = ActiveBlur(paint)) {
    const int32_t extent = BlurExtent(blur->sigma);
    // The blur needs a margin and overwrites its mask, whereas this one is const and may be a
    // cached glyph. The shape is therefore copied into a wider mask, `extent` pixels in from its
    // left edge.
    Mask wide;
    if (!wide.Allocate(b.Outset(extent))) return;
    for (int32_t y = b.top; y < b.bottom; ++y)
      std::copy_n(mask.Row(y), b.Width(), wide.Row(y) + extent);
    if (!BlurMask(wide, *blur)) return;
    Paint sharp = paint;
    sharp.blur.reset();
    // This goes one level deep, since the copied paint has no blur.
    return DrawMask(wide, dx, dy, sharp);
  }
  // The mask's coverage is taken as it stands. Any threshold was applied when it was made, so
  // cached glyphs keep their soft edges whatever the paint says.
  Blender blender(*this, true);
  blender.SetColor(PaintColor(paint));
  for (int32_t y = b.top; y < b.bottom; ++y)
    blender.CoverageRow(y + dy, b.left + dx, b.Width(), mask.Row(y));
}

bool Canvas::DrawBitmapFast(const Bitmap& bitmap, const IRect& part, float x, float y,
                            const Paint* paint) {
  const Matrix& m = state_.matrix;
  // Even a whole-pixel scale fails here, since the rows are copied one to one. An identity colour
  // matrix changes nothing and is let through.
  if (!m.IsTranslate() || ClipMask() != nullptr) return false;
  if (paint != nullptr && paint->colorMatrix && !paint->colorMatrix->IsIdentity()) return false;
  const float fx = x + m.tx;
  const float fy = y + m.ty;
  if (!IsIntegral(fx) || !IsIntegral(fy)) return false;
  const auto left = static_cast<int32_t>(fx);
  const auto top = static_cast<int32_t>(fy);
  // Clipping moves the first pixel read as well: with part.top = 4, top = 10 and a clip starting
  // at row 12, the first row read is 12 − 10 + 4 = 6.
  const IRect area =
      IRect{left, top, left + part.Width(), top + part.Height()}.Intersect(state_.clip);
  // Only the alpha of the paint's colour counts for a bitmap on this path.
  const uint32_t alpha = paint != nullptr ? AlphaOf(paint->color) : 255;
  for (int32_t row = area.top; row < area.bottom; ++row)
    BlendPixelSpan(target_->Row(row) + area.left,
                   bitmap.Row(row - top + part.top) + (area.left - left + part.left), area.Width(),
                   alpha);
  return true;
}

void Canvas::DrawBitmap(const Bitmap& bitmap, float x, float y, const Paint* paint) {
  if (target_ == nullptr || bitmap.IsEmpty()) return;
  if (DrawBitmapFast(bitmap, bitmap.Bounds(), x, y, paint)) return;
  const auto w = static_cast<float>(bitmap.Width());
  const auto h = static_cast<float>(bitmap.Height());
  DrawBitmapRect(bitmap, {0, 0, w, h}, {x, y, x + w, y + h}, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                            const Paint* paint) {
  if (target_ == nullptr || bitmap.IsEmpty() || source.IsEmpty() || destination.IsEmpty() ||
      state_.clip.IsEmpty())
    return;
  // Read only inside both the source rectangle and the bitmap.
  const auto whole =
      Rect{0, 0, static_cast<float>(bitmap.Width()), static_cast<float>(bitmap.Height())};
  const Rect src = source.Intersect(whole);
  if (src.IsEmpty()) return;
  // The scale comes from the untrimmed source, so trimming does not stretch the picture. Source 0
  // to 20 of a bitmap 10 wide, drawn onto 0 to 40, has scale 2: 0 to 10 is read and lands on 0 to
  // 20.
  const float scaleX = destination.Width() / source.Width();
  const float scaleY = destination.Height() / source.Height();
  const Rect dst{destination.left + (src.left - source.left) * scaleX,
                 destination.top + (src.top - source.top) * scaleY,
                 destination.left + (src.right - source.left) * scaleX,
                 destination.top + (src.bottom - source.top) * scaleY};
  // A part in whole pixels drawn at its own size is a copy of rows.
  if (dst.Width() == src.Width() && dst.Height() == src.Height() && IsIntegral(src.left) &&
      IsIntegral(src.top) && IsIntegral(src.right) && IsIntegral(src.bottom)) {
    const IRect part{static_cast<int32_t>(src.left), static_cast<int32_t>(src.top),
                     static_cast<int32_t>(src.right), static_cast<int32_t>(src.bottom)};
    if (DrawBitmapFast(bitmap, part, dst.left, dst.top, paint)) return;
  }
  // A matrix without an inverse gives no way back from canvas to bitmap pixels, so nothing is
  // drawn.
  auto toLocal = state_.matrix.Invert();
  if (!toLocal) return;
  // Canvas pixels → local coordinates → bitmap pixels.
  const Matrix localToBitmap{src.Width() / dst.Width(),
                             0,
                             src.left - dst.left * src.Width() / dst.Width(),
                             0,
                             src.Height() / dst.Height(),
                             src.top - dst.top * src.Height() / dst.Height()};
  // The right-hand matrix acts first. With src 0 to 10 on dst 100 to 120 the factor is 0.5 and the
  // offset −50, so local x = 110 reads bitmap x = 5.
  BitmapSource pixels(bitmap, RoundOut(src).Intersect(bitmap.Bounds()),
                      localToBitmap.Concat(*toLocal), paint);
  Path path;
  path.AddRect(dst);
  auto outline = Outline::FromPath(path, state_.matrix);
  // Without a paint the edges are hard: a border pixel is either in or out.
  const bool antiAlias = paint != nullptr && paint->antiAlias;
  Blender blender(*this, antiAlias);
  blender.SetSource(&pixels);
  if (!outline) return;
  outline->Fill(state_.clip, blender);
}

// The advance is returned even when nothing can be drawn, so text keeps its spacing on a canvas
// without a target. A character without a glyph advances by 0.
int32_t Canvas::DrawGlyph(const Font& font, char32_t character, float x, float y,
                          const Paint& paint) {
  const GlyphKey key = font.Resolve(character);
  const CachedGlyph* glyph = font.Glyph(character);
  if (glyph == nullptr) return 0;
  if (target_ == nullptr || state_.clip.IsEmpty()) return glyph->advance;
  if (!state_.matrix.IsTranslate()) {
    DrawRotatedGlyph(key, x, y, paint);
    return glyph->advance;
  }
  const Point pen = state_.matrix.Map({x, y});
  // The cached coverage can only be moved by whole pixels, so the pen is rounded here, for this
  // glyph alone.
  const int32_t px = RoundToInt(pen.x);
  const int32_t py = RoundToInt(pen.y);
  if (!glyph->coverage.IsEmpty()) DrawMask(glyph->coverage, px, py, paint);
  return glyph->advance;
}

// Turned or scaled text: the glyph's outline goes through the matrix and is filled like a
// shape. Such text is rare (captions of a few widgets), so it is not cached.
void Canvas::DrawRotatedGlyph(const GlyphKey& key, float x, float y, const Paint& paint) {
  // The size belongs to the typeface's shared face, so it is set before the glyph is loaded.
  if (key.typeface == nullptr || !key.typeface->UseSize(key.size26d6)) return;
  FT_Face face = key.typeface->Face();
  // Embedded bitmaps cannot go through a matrix, and hinting fits the outline to a pixel grid that
  // a turn or scale would shift. Glyphs that have no outline are skipped.
  if (FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return;
  // The glyph is moved to the pen first and then mapped, so (x, y) is in local coordinates. The
  // outline is taken at once, as the next load on this face overwrites the slot.
  auto outline =
      Outline::FromGlyph(face->glyph->outline, state_.matrix.Concat(Matrix::Translate(x, y)));
  if (!outline) return;
  Paint fill = paint;
  fill.style = Paint::Style::kFill;
  // Matches the soft edges of cached glyphs, which are not thresholded either.
  fill.antiAlias = true;
  FillOutline(*outline, fill);
}

void Canvas::DrawText(const Font& font, std::u16string_view text, float x, float y,
                      const Paint& paint) {
  // The pen keeps its fraction so that rounding errors do not add up: advances of 7.4 put the pen
  // at 0, 7.4 and 14.8, drawn at 0, 7 and 15.
  float pen = x;
  for (size_t i = 0; i < text.size();) {
    const Utf16Character c = DecodeUtf16(text, i);
    // A surrogate pair is one character but two units, so the index moves by what was decoded.
    i += c.units;
    pen += static_cast<float>(DrawGlyph(font, c.code, pen, y, paint)) / 65536.0f;
  }
}

}  // namespace canvas
