#include "gui/elements/Display.h"

#include <cmath>

#include "gui/canvas/Matrix.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"

namespace gui {

CDisplay& CDisplay::Instance() {
  static CDisplay display;
  return display;
}

bool CDisplay::Start(CElement* root) {
  Reset();
  if (root == nullptr || !screenBitmap_.Allocate(root->GetWidth(), root->GetHeight())) {
    return false;
  }
  canvas_.SetTarget(&screenBitmap_);
  screenRect_ = root->GetBounds();
  root_ = root;
  return Listen(APP_EVENT_LAYOUT, 0) && Listen(APP_EVENT_PAINT, 1);
}

// Registers for one event of the application, once however often the display is started.
bool CDisplay::Listen(uint32_t type, uint32_t argument) {
  CApplication& app = CApplication::Instance();
  for (const CApplication::HandlerRow& row : app.handlers) {
    if (row.handler == this && row.type == type) return true;
  }
  return app.AddEventHandler(this, type, argument) >= 0;
}

void CDisplay::Reset() {
  paintRequested_ = layoutRequested_ = 0;
  root_ = pointerSprite = tooltip = pageRoot = nullptr;
  canvas_.SetTarget(nullptr);
  screenBitmap_.Reset();
  dirty_.Clear();
  screenRect_ = {};
}

void CDisplay::Forget(const CElement* element) {
  if (root_ == element) root_ = nullptr;
  if (pointerSprite == element) pointerSprite = nullptr;
  if (tooltip == element) tooltip = nullptr;
  if (pageRoot == element) pageRoot = nullptr;
}

void CDisplay::RequestLayout(CElement* element) {
  element->SetDirty();
  if (layoutRequested_ == 0) {
    CApplication::Instance().layoutPending = 1;
    layoutRequested_ = 1;
  }
}

namespace {

// The element's area on the screen, with its shadow and, when it is turned, the turned box.
canvas::Rect ScreenArea(const CElement& element) {
  canvas::Rect r = element.GetBounds();
  if (element.GetShadow()) {
    const auto size = static_cast<float>(element.GetShadowSize());
    r = r.Outset(size, size);
  }
  if (element.GetRotation() != 0) {
    const canvas::Rect turned =
        canvas::Matrix::Rotate(
            static_cast<float>(element.GetRotation()),
            static_cast<float>(element.GetAbsoluteX() + element.GetRotationPivotX()),
            static_cast<float>(element.GetAbsoluteY() + element.GetRotationPivotY()))
            .MapRect(r);
    const float left = std::trunc(std::min(turned.left, turned.right));
    const float right = std::trunc(std::max(turned.left, turned.right));
    const float top = std::trunc(std::min(turned.top, turned.bottom));
    const float bottom = std::trunc(std::max(turned.top, turned.bottom));
    r = r.Union({left - 1, top - 1, right + 1, bottom + 1});
  }
  return r;
}

}  // namespace

void CDisplay::Invalidate(CElement* element) {
  if (root_ == nullptr || element == nullptr) return;
  if (!dirty_.Add(ScreenArea(*element), screenRect_)) return;
  if (paintRequested_ == 0) {
    CApplication::Instance().paintPending = 1;
    paintRequested_ = 1;
  }
}

void CDisplay::OnAppEvent(uint32_t type, uint32_t) {
  if (type == APP_EVENT_LAYOUT) {
    // Cleared first: a redraw that asks for another layout gets it in the next pass.
    layoutRequested_ = 0;
    if (root_ != nullptr) root_->Render();
  } else if (type == APP_EVENT_PAINT) {
    Paint();
  }
}

// Takes the list and clears the request before the work, so that what is invalidated while
// the tree is drawn is painted by the next pass instead of being lost.
void CDisplay::Paint() {
  const DirtyList taken = dirty_;
  dirty_.Clear();
  paintRequested_ = 0;
  if (root_ == nullptr || taken.Count() == 0) return;
  // The tree is drawn over clear pixels, so a translucent element is not blended over its own
  // earlier picture.
  for (const canvas::Rect& r : taken.Rects()) {
    if (r.IsEmpty()) continue;
    const int saved = canvas_.Save();
    canvas_.ClipRect(r);
    canvas_.Clear(canvas::kTransparent);
    canvas_.RestoreToCount(saved);
  }
  root_->Composite(canvas_, taken.Rects(), screenRect_, 0, 0);
  CScreen::Instance().BlitRects(taken.Rects(), screenBitmap_.Pixels());
}

}  // namespace gui
