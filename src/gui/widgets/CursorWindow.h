// The framed window that shows the picture of the platform's firmware mouse cursor where the
// cursor service's window lies, with a title bar by which the user drags it about. Dropped, it
// is kept inside the screen and the service's window is moved under its picture.
//
// The title bar above the picture and a 2-pixel border around it are the window element's own
// colour showing through the transparent client element. The widget's drag tracker moves the
// window; it is switched on only for a press that starts on the title bar.
#pragma once

#include <cstdint>

#include "gui/widgets/CursorServiceProtocol.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CCursorWindow final : public CWidget {
 public:
  static constexpr uint32_t kFrameColour = 0xFFF08040;
  static constexpr uint32_t kPictureColour = 0xFFEFEFEF;
  static constexpr int32_t kBorder = 2;
  static constexpr int32_t kFirstTitleHeight = 15;

  // A new window element under the parent, with the picture inside its client element.
  explicit CCursorWindow(CElement* parent);

  // The service whose window this shows; none lays the window out from a zero-sized one.
  void SetService(CURSOR_SERVICE_PROTOCOL* service) { service_ = service; }

  // Fits the frame around the service's window and gives the picture new pixels: read from the
  // service when `fetch` is set, else the given ones (width x height of the service's window),
  // which stay the caller's.
  void Update(bool fetch, const void* pixels, uint64_t byteCount);

  CElement* GetClientElement() const override { return imageView_; }
  int32_t TitleHeight() const { return titleHeight_; }
  // Set while a press on the title bar drags the window.
  bool DragEnabled() const { return dragOn != 0; }
  bool Pressed() const { return pressed_; }
  bool OverTitle() const { return overTitle_; }

  void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  ~CCursorWindow() override = default;
  // Moves the window back onto the screen where it sticks out.
  void KeepOnScreen();

  CURSOR_SERVICE_PROTOCOL* service_ = nullptr;
  CElement* imageView_ = nullptr;
  int32_t titleHeight_ = kFirstTitleHeight;
  bool pressed_ = false;
  bool overTitle_ = false;
};

}  // namespace gui::widgets
