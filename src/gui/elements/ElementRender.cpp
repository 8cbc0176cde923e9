// How an element reaches the screen: the render pass redraws the cache surfaces that changed,
// the composite pass copies the parts of them that lie in the changed rectangles.
#include <cmath>

#include "gui/canvas/BoxBlur.h"
#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"

namespace gui {

void CElement::Invalidate() { CDisplay::Instance().Invalidate(this); }

void CElement::MarkDirty() {
  dirty_ = true;
  RequestRender();
}

void CElement::SetDirty() {
  NotifyListeners(ELEMENT_EVENT_DIRTY);
  dirty_ = true;
}

void CElement::ReleaseCache() {
  if (cacheSurface_) {
    dirty_ = true;
    FreeCacheSurface();
  }
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->ReleaseCache();
  }
}

bool CElement::CullIfOffscreen() {
  const CElement* root = CDisplay::Instance().Root();
  if (root == nullptr) return false;
  if (visible_ && absoluteX_ + width_ >= 0 && absoluteX_ <= root->width_ &&
      absoluteY_ + height_ >= 0 && absoluteY_ <= root->height_) {
    return false;
  }
  ReleaseCache();
  return true;
}

canvas::Pixel* CElement::GetCacheCanvas() {
  needsSurface_ = true;
  if (!cacheSurface_) cacheSurface_ = CCacheSurface::Create(width_, height_);
  return cacheSurface_ ? cacheSurface_->Bitmap().Pixels() : nullptr;
}

void CElement::Render() {
  if (CullIfOffscreen()) return;
  if (dirty_ && needsSurface_) RenderOwn();
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->Render();
  }
}

// Redraws the cache surface. Without memory for one the element stays dirty and shows nothing
// of its own; a later pass tries again.
void CElement::RenderOwn() {
  if (!cacheSurface_) {
    cacheSurface_ = CCacheSurface::Create(width_, height_);
    if (!cacheSurface_) return;
    cacheSurface_->opaque = opaque_;
  }
  canvas::Canvas& canvas = cacheSurface_->Canvas();
  if (!preserveCache_) cacheSurface_->Bitmap().Erase(canvas::kTransparent);
  const int saved = canvas.Save();
  if (scale_ != 1.0f) canvas.Scale(scale_, scale_);
  if (backgroundColor_ != 0) {
    canvas::Paint paint;
    paint.color = backgroundColor_;
    canvas.DrawRect(
        canvas::Rect::FromSize(0, 0, static_cast<float>(width_), static_cast<float>(height_)),
        paint);
  }
  if (imageVisible_ && image_ != nullptr) {
    canvas.DrawBitmapRect(
        *image_,
        canvas::Rect::FromSize(0, 0, static_cast<float>(imageWidth_),
                               static_cast<float>(imageHeight_)),
        canvas::Rect::FromSize(0, 0, static_cast<float>(width_), static_cast<float>(height_)));
  }
  if (controller_ != nullptr) controller_->Paint(*cacheSurface_);
  canvas.RestoreToCount(saved);
  // Most pictures are a text or a frame on clear pixels: the compositor skips the clear rest.
  cacheSurface_->MeasureInk(scale_ == 1.0f && (backgroundColor_ >> 24) == 0xFF);
  Invalidate();
  dirty_ = false;
  InvalidateLayeredAncestors(this);
}

void CElement::Composite(canvas::Canvas& target, std::span<const canvas::Rect> rects,
                         const canvas::Rect& clip, int32_t dx, int32_t dy) {
  if (!visible_) return;
  // An element that blurs what lies behind it blurs the whole screen image, and it and its
  // subtree are then drawn over the whole screen.
  canvas::Rect wholeScreen;
  if (blurBackground_) {
    CDisplay& display = CDisplay::Instance();
    const canvas::Rect& screen = display.ScreenRect();
    canvas::BoxBlur(display.ScreenBitmap(), static_cast<int32_t>(screen.Width()),
                    static_cast<int32_t>(screen.Height()));
    wholeScreen = screen;
    rects = std::span<const canvas::Rect>(&wholeScreen, 1);
  }
  const canvas::Rect bounds = GetBounds().Intersect(clip);
  if (bounds.IsEmpty()) return;
  const int saved = target.Save();
  if (clipChildren_)
    target.ClipRect(bounds.Offset(static_cast<float>(-dx), static_cast<float>(-dy)));
  if (rotation_ != 0) {
    target.Rotate(static_cast<float>(rotation_), static_cast<float>(absoluteX_ + pivotX_ - dx),
                  static_cast<float>(absoluteY_ + pivotY_ - dy));
  }
  if (!layered_) {
    if (cacheSurface_ && !cacheSurface_->Ink().IsEmpty()) {
      const canvas::IRect& ink = cacheSurface_->Ink();
      const canvas::Rect inked = canvas::Rect::FromSize(
          static_cast<float>(absoluteX_ + ink.left), static_cast<float>(absoluteY_ + ink.top),
          static_cast<float>(ink.Width()), static_cast<float>(ink.Height()));
      DrawCached(target, cacheSurface_->Bitmap(), rects, bounds.Intersect(inked), dx, dy, true);
    }
    for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
      child->Composite(target, rects, clip, dx, dy);
    }
  } else {
    if (!layerValid_) RebuildLayer();
    if (!layerBitmap_.IsEmpty()) DrawCached(target, layerBitmap_, rects, bounds, dx, dy, false);
  }
  target.RestoreToCount(saved);
}

// Copies the parts of the element's picture that lie in the rectangles. The rectangles never
// overlap, so each pixel is blended once however translucent the element is.
void CElement::DrawCached(canvas::Canvas& target, const canvas::Bitmap& source,
                          std::span<const canvas::Rect> rects, const canvas::Rect& bounds,
                          int32_t dx, int32_t dy, bool useMatrix) const {
  const uint32_t alpha = GetEffectiveAlpha();
  canvas::Paint paint;
  paint.color = alpha << 24;
  if (useMatrix && forceBlend_) {
    canvas::ColorMatrix matrix;
    matrix.m = colorMatrix_;
    paint.colorMatrix = matrix;
  }
  const bool plain = alpha == 255 && !(useMatrix && forceBlend_);
  for (const canvas::Rect& dirty : rects) {
    if (!(dirty.Width() > 0) || !dirty.Intersects(bounds)) continue;
    const canvas::Rect r = dirty.Intersect(bounds);
    const float left = std::trunc(r.left - static_cast<float>(absoluteX_));
    const float top = std::trunc(r.top - static_cast<float>(absoluteY_));
    const canvas::Rect from{left, top, left + std::trunc(r.Width()), top + std::trunc(r.Height())};
    const canvas::Rect to = r.Offset(static_cast<float>(-dx), static_cast<float>(-dy));
    target.DrawBitmapRect(source, from, to, plain ? nullptr : &paint);
  }
}

// Draws the element and its subtree into a bitmap of the element's size, to be composited as
// one picture. Without memory the layer stays empty and invalid.
void CElement::RebuildLayer() {
  if (!layerBitmap_.Allocate(width_, height_)) return;
  canvas::Canvas canvas(&layerBitmap_);
  if (cacheSurface_) canvas.DrawBitmap(cacheSurface_->Bitmap(), 0, 0);
  const canvas::Rect bounds = GetBounds();
  const canvas::Rect only[] = {bounds};
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->Composite(canvas, only, bounds, absoluteX_, absoluteY_);
  }
  layerValid_ = true;
}

}  // namespace gui
