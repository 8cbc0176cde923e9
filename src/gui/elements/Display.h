// The compositor between the element tree and the frame buffer. It keeps the screen-sized
// bitmap that the tree is drawn into and the rectangles that changed since the last paint;
// on the application's layout event the root redraws its changed caches, and on the paint
// event exactly the changed rectangles are composited and copied to the screen.
#pragma once

#include <cstdint>

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Canvas.h"
#include "gui/runtime/AppInterfaces.h"
#include "gui/runtime/DirtyList.h"

namespace gui {

class CElement;

class CDisplay : public IAppEventHandler {
 public:
  static CDisplay& Instance();

  // Completes the display at start: the root, a screen bitmap of its size, and the handlers of
  // the layout and paint events. False (and no root) without memory for the bitmap; false
  // too when the application has no room for the handlers.
  bool Start(CElement* root);
  // Back to the state before Start (host tests; the application's handlers are reset apart).
  void Reset();

  // Marks the element for a redraw and asks for a layout event.
  void RequestLayout(CElement* element);
  // Adds the element's screen area (with its shadow and rotation) and asks for a paint event.
  void Invalidate(CElement* element);
  void OnAppEvent(uint32_t type, uint32_t argument) override;

  // Clears what names an element that is being destroyed.
  void Forget(const CElement* element);

  CElement* Root() const { return root_; }
  const canvas::Rect& ScreenRect() const { return screenRect_; }
  canvas::Bitmap& ScreenBitmap() { return screenBitmap_; }
  const DirtyList& Dirty() const { return dirty_; }
  bool PaintRequested() const { return paintRequested_ != 0; }
  bool LayoutRequested() const { return layoutRequested_ != 0; }

  CElement* pointerSprite = nullptr;
  CElement* tooltip = nullptr;
  CElement* pageRoot = nullptr;

 private:
  CDisplay() = default;
  ~CDisplay() = default;
  bool Listen(uint32_t type, uint32_t argument);
  void Paint();

  uint8_t paintRequested_ = 0;
  uint8_t layoutRequested_ = 0;
  CElement* root_ = nullptr;
  canvas::Bitmap screenBitmap_;
  canvas::Canvas canvas_;
  DirtyList dirty_;
  canvas::Rect screenRect_;
};

}  // namespace gui
