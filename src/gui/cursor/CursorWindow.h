// The framed window that shows the picture of the platform's firmware mouse cursor where the
// cursor service's window lies, with a title bar by which the user drags it about. Dropped, it
// is kept inside the screen and the service's window is moved under its picture.
//
// Its frame has no padding: the title bar above the picture and a 2-pixel border around it are
// the window element's own colour showing through the transparent client element.
#pragma once

#include <cstdint>

#include "gui/cursor/CursorServiceProtocol.h"
#include "gui/elements/Controller.h"

namespace gui {

class CCursorWindow final : public CController {
 public:
  static constexpr uint32_t kFrameColour = 0xFFF08040;
  static constexpr uint32_t kPictureColour = 0xFFEFEFEF;
  static constexpr int32_t kBorder = 2;
  static constexpr int32_t kFirstTitleHeight = 15;

  // A new window element under the parent, with the client element and the picture inside.
  explicit CCursorWindow(CElement* parent);

  // Fits the frame around the service's window and gives the picture new pixels: read from the
  // service when `fetch` is set, else the given ones (width x height of the service's window).
  void Update(bool fetch, const void* pixels, uint64_t byteCount);

  CElement* GetClientElement() const { return imageView_; }
  CElement* Client() const { return client_; }
  int32_t TitleHeight() const { return titleHeight_; }
  // Set while a press on the title bar drags the window.
  bool DragEnabled() const { return dragOn_; }
  bool Pressed() const { return pressed_; }
  bool OverTitle() const { return overTitle_; }

  void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerDrag(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  ~CCursorWindow() override = default;
  CURSOR_SERVICE_PROTOCOL* Service() const;

  CElement* client_ = nullptr;
  CElement* imageView_ = nullptr;
  int32_t titleHeight_ = kFirstTitleHeight;
  bool pressed_ = false;
  bool overTitle_ = false;
  bool dragOn_ = false;
  // Where the press took the window, from the pointer: the window follows at that distance.
  int32_t grabX_ = 0;
  int32_t grabY_ = 0;
};

}  // namespace gui
