#include "gui/elements/CacheSurface.h"

namespace gui {

std::unique_ptr<CCacheSurface> CCacheSurface::Create(int32_t width, int32_t height) {
  std::unique_ptr<CCacheSurface> surface(new CCacheSurface);
  if (!surface->bitmap_.Allocate(width, height)) return nullptr;
  surface->canvas_.SetTarget(&surface->bitmap_);
  return surface;
}

}  // namespace gui
