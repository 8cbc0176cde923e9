#include "gui/elements/CacheSurface.h"

#include <algorithm>

namespace gui {

std::unique_ptr<CCacheSurface> CCacheSurface::Create(int32_t width, int32_t height) {
  std::unique_ptr<CCacheSurface> surface(new CCacheSurface);
  if (!surface->bitmap_.Allocate(width, height)) return nullptr;
  surface->canvas_.SetTarget(&surface->bitmap_);
  surface->ink_ = surface->bitmap_.Bounds();
  return surface;
}

void CCacheSurface::MeasureInk(bool full) {
  const canvas::IRect whole = bitmap_.Bounds();
  if (full) {
    ink_ = whole;
    return;
  }
  canvas::IRect ink{whole.right, whole.bottom, whole.left, whole.top};
  for (int32_t y = 0; y < whole.bottom; ++y) {
    const canvas::Pixel* row = bitmap_.Row(y);
    int32_t first = 0;
    while (first < whole.right && row[first] == 0) ++first;
    if (first == whole.right) continue;
    int32_t last = whole.right - 1;
    while (row[last] == 0) --last;
    ink.left = std::min(ink.left, first);
    ink.right = std::max(ink.right, last + 1);
    ink.top = std::min(ink.top, y);
    ink.bottom = y + 1;
  }
  ink_ = ink.IsEmpty() ? canvas::IRect{} : ink;
}

}  // namespace gui
