// The render cache of an element: a bitmap of the element's size and a canvas that draws into
// it. Made only with a positive size and the memory for it; otherwise there is no surface.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Canvas.h"

namespace gui {

class CCacheSurface {
 public:
  // Clear (transparent) pixels; none when a size is not positive or memory is short.
  static std::unique_ptr<CCacheSurface> Create(int32_t width, int32_t height);

  canvas::Canvas& Canvas() { return canvas_; }
  canvas::Bitmap& Bitmap() { return bitmap_; }
  const canvas::Bitmap& Bitmap() const { return bitmap_; }
  int32_t Width() const { return bitmap_.Width(); }
  int32_t Height() const { return bitmap_.Height(); }
  // Every pixel is opaque: set from the element's property, kept for the compositor.
  bool opaque = false;

  // The smallest rectangle that holds every pixel that is not clear, as found by the last
  // MeasureInk (the whole bitmap until then): the compositor copies nothing outside it.
  const canvas::IRect& Ink() const { return ink_; }
  // Scans the picture after it was drawn; `full` says it is covered already (an opaque
  // background), which needs no scan.
  void MeasureInk(bool full);

 private:
  CCacheSurface() = default;
  canvas::Bitmap bitmap_;
  canvas::Canvas canvas_;
  canvas::IRect ink_;
};

}  // namespace gui
