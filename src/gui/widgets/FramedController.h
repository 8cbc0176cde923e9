// A controller that owns its element and a client element inset in it, paints a rounded frame
// with a soft shadow, and has three pointer behaviours a press can start: a drag tracker, a
// resize tracker and a fling scroller, tried in that order.
//
// It starts with two references: its element's, dropped when the element goes, and its
// creator's, which the creator releases once it holds the widget.
#pragma once

#include <cstdint>

#include "gui/elements/Controller.h"
#include "gui/widgets/DragTracker.h"
#include "gui/widgets/FlingScroller.h"
#include "gui/widgets/ResizeTracker.h"

namespace gui::widgets {

// The frame around an element's content.
struct FRAME_STYLE {
  int32_t paddingX = 30;  // the client element's place and inset on each side
  int32_t paddingY = 30;
  uint32_t fillColor = 0x80FFFFFF;
  uint32_t borderColor = 0xFF404040;
  uint32_t shadowColor = 0xFF000000;
  int32_t cornerRadius = 5;  // 0 or less: square corners
  int32_t shadowSize = 10;   // the frame's inset; the shadow blurs over this less 2
};

class CFramedController : public CController {
 public:
  // A new element under the parent (handed to the parent's layout too), with this controller.
  explicit CFramedController(CElement* parent);

  void Paint(CCacheSurface& surface) override;
  void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CDragTracker GetDragTracker() const { return dragTracker; }
  CElement* Client() const { return client_; }

  FRAME_STYLE frame;
  uint8_t dragOn = 0;
  uint8_t resizeOn = 0;
  uint8_t flingOn = 0;
  CDragTracker dragTracker;
  CResizeTracker resizeTracker;
  CFlingScroller flingScroller{AXIS_BOTH};

 protected:
  ~CFramedController() override = default;
  // Keeps the client's size the element's less the padding on both sides.
  void FitClient();

 private:
  CElement* client_ = nullptr;
};

}  // namespace gui::widgets
