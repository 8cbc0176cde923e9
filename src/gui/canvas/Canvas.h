// Draws into a bitmap: shapes, bitmaps and glyphs, through a matrix and a clip, source over.
//
// The clip is a pixel rectangle, narrowed further by a coverage mask once a polygon (or a
// rectangle under rotation) has been clipped to. Save and Restore keep both with the matrix.
// A canvas without a bitmap accepts every call and draws nothing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Font.h"
#include "gui/canvas/Matrix.h"
#include "gui/canvas/Outline.h"
#include "gui/canvas/Paint.h"
#include "gui/canvas/Path.h"

namespace canvas {

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(Bitmap* target) { SetTarget(target); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Starts over on another bitmap (or none): identity matrix, clip to the whole bitmap.
  void SetTarget(Bitmap* target);
  Bitmap* Target() const { return target_; }

  // Returns the depth before the save, for RestoreToCount.
  int Save();
  void Restore();
  void RestoreToCount(int count);
  int SaveCount() const { return static_cast<int>(stack_.size()); }

  void Translate(float dx, float dy);
  void Scale(float sx, float sy);
  void Rotate(float degrees, float px = 0, float py = 0);
  void Concat(const Matrix& m);
  void SetMatrix(const Matrix& m) { state_.matrix = m; }
  const Matrix& GetMatrix() const { return state_.matrix; }

  void ClipRect(const Rect& r, bool antiAlias = false);
  void ClipPolygon(std::span<const Point> points, bool antiAlias = true);
  IRect DeviceClipBounds() const { return state_.clip; }
  bool ClipIsEmpty() const { return state_.clip.IsEmpty(); }

  // Sets every pixel inside the clip to the colour, without blending.
  void Clear(Color color);
  void DrawRect(const Rect& r, const Paint& paint);
  void DrawRoundRect(const Rect& r, float rx, float ry, const Paint& paint);
  void DrawOval(const Rect& r, const Paint& paint);
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  // The bitmap at (x, y), at the paint's alpha (null paint: opaque, unfiltered).
  void DrawBitmap(const Bitmap& bitmap, float x, float y, const Paint* paint = nullptr);
  // The source part of the bitmap stretched over the destination rectangle.
  void DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                      const Paint* paint = nullptr);

  // One character with its pen on the baseline at (x, y); returns its 16.16 advance.
  int32_t DrawGlyph(const Font& font, char32_t character, float x, float y, const Paint& paint);
  // A run of UTF-16 text, glyph after glyph on one baseline.
  void DrawText(const Font& font, std::u16string_view text, float x, float y, const Paint& paint);

  // The coverage a paint gives, run by run; what every drawing call ends in.
  class Blender;

 private:
  struct State {
    Matrix matrix;
    IRect clip;
    int mask = -1;  // index into masks_, or none
  };

  void FillOutline(const Outline& outline, const Paint& paint);
  void DrawMask(const Mask& mask, int32_t dx, int32_t dy, const Paint& paint);
  void DrawShape(const Path& path, const Paint& paint);
  void DrawRotatedGlyph(const GlyphKey& key, float x, float y, const Paint& paint);
  bool FillRectFast(const Rect& r, const Paint& paint);
  // A part of the bitmap copied pixel for pixel at (x, y), when the matrix only moves by whole
  // pixels and nothing but the clip rectangle limits it; false leaves it to the general path.
  bool DrawBitmapFast(const Bitmap& bitmap, const IRect& part, float x, float y,
                      const Paint* paint);
  const Mask* ClipMask() const { return state_.mask < 0 ? nullptr : &masks_[state_.mask]; }

  Bitmap* target_ = nullptr;
  State state_;
  std::vector<State> stack_;
  std::vector<Mask> masks_;
  std::vector<uint8_t> coverageScratch_;  // one row each, reused by every call
  std::vector<Pixel> pixelScratch_;
};

}  // namespace canvas
