/*
 * Shows the cursor service's picture in a framed window that can be dragged by its title. Update
 * takes position and size from the service, lays the frame around them and puts the pixels into
 * the image view; the change notifications keep the inner elements in step with the frame. A drag
 * moves only the frame, and the service learns the new place when the button is released.
 */
#include "gui/cursor/CursorWindow.h"

#include "gui/cursor/CursorGlue.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "platform/Pool.h"

namespace gui {

// Nests the image view in the client element and that in the frame. Parent may be null, and then
// the frame joins no layout. The two calls at the end give the view its offsets before any move
// has been notified.
CCursorWindow::CCursorWindow(CElement* parent) {
  auto* element = new CElement(parent);
  element->SetController(this);
  if (parent != nullptr) parent->AddToLayout(element);
  element->SetBackgroundColor(kFrameColour);
  element->SetFocusable(true);
  element->SetReceivesPointer(true);
  client_ = new CElement(element);
  imageView_ = new CElement(client_);
  imageView_->SetBackgroundColor(kPictureColour);
  imageView_->SetFocusable(true);
  imageView_->SetReceivesPointer(true);
  OnXChanged();
  OnYChanged();
}

CURSOR_SERVICE_PROTOCOL* CCursorWindow::Service() const { return CursorService(); }

// With fetch set, the pixels are read from the service and the caller's pointer and count are
// ignored. Without a service the place and size are zero, and the frame shrinks to its title and
// borders.
void CCursorWindow::Update(bool fetch, const void* pixels, uint64_t byteCount) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  uint32_t x = 0, y = 0, w = 0, h = 0;
  if (CURSOR_SERVICE_PROTOCOL* service = Service()) {
    service->GetPosition(service, 0, &y, &x);
    service->GetSize(service, &w, &h);
    // The title is a fifth of the picture's height: 200 rows give a title of 40. A height of zero
    // keeps the previous title.
    if (h != 0) titleHeight_ = static_cast<int32_t>(h / 5);
  }
  // Calls a setter only when the value differs.
  const auto set = [](int32_t now, int32_t value, auto apply) {
    if (now != value) apply(value);
  };
  set(element->GetX(), static_cast<int32_t>(x) - kBorder, [&](int32_t v) { element->SetX(v); });
  set(element->GetY(), static_cast<int32_t>(y) - titleHeight_,
      [&](int32_t v) { element->SetY(v); });
  set(element->GetWidth(), static_cast<int32_t>(w) + 2 * kBorder,
      [&](int32_t v) { element->SetWidth(v); });
  set(element->GetHeight(), titleHeight_ + static_cast<int32_t>(h) + kBorder,
      [&](int32_t v) { element->SetHeight(v); });
  // Width and height came through the notifications; a new title height moves the picture.
  OnYChanged();
  OnHeightChanged();

  // Declared outside the block because it owns the memory that pixels points to until the copy
  // below is done.
  platform::PoolPtr<uint32_t> fetched;
  if (fetch) {
    CURSOR_SERVICE_PROTOCOL* service = Service();
    fetched = platform::MakePoolArray<uint32_t>(static_cast<size_t>(w) * h);
    uint32_t* buffer = fetched.get();
    if (service == nullptr || buffer == nullptr ||
        EFI_ERROR(service->ReadPixels(service, &buffer))) {
      fetched.reset();
    }
    pixels = fetched.get();
    byteCount = static_cast<uint64_t>(w) * h * 4;
  }
  imageView_->SetImageVisible(true);
  // A failed read leaves the picture without pixels: the view shows its own colour.
  if (pixels == nullptr) return;
  // The service's pixels are those of a graphics output, whose fourth byte means nothing: the
  // picture is opaque.
  const size_t count = static_cast<size_t>(byteCount / 4);
  // The caller's pixels are read-only, so alpha is forced in a copy: 0x00123456 becomes
  // 0xFF123456.
  auto opaque = platform::MakePoolArray<uint32_t>(count);
  if (!opaque) return;
  const auto* from = static_cast<const uint32_t*>(pixels);
  for (size_t i = 0; i < count; ++i) opaque.get()[i] = from[i] | 0xFF000000u;
  imageView_->SetImageFromPixels(opaque.get(), byteCount, CURSOR_SERVICE_PROTOCOL_GUID);
}

// The pointer is on the title when it hits the frame element itself and not one of the elements
// inside it.
void CCursorWindow::OnPointerOver(int32_t, int32_t, uint32_t, CElement* hit) {
  overTitle_ = hit == GetElement();
}

void CCursorWindow::OnPointerLeave(int32_t, int32_t, uint32_t, CElement* hit) {
  overTitle_ = hit != GetElement();
}

void CCursorWindow::OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  CElement* element = GetElement();
  // Whether this press drags is settled here and holds until release, even if the pointer slips
  // off the title. Presses elsewhere go to the base controller, but pressed_ is set for both.
  dragOn_ = overTitle_;
  pressed_ = true;
  if (!dragOn_ || element == nullptr) {
    CController::OnPointerDown(x, y, buttons, hit);
    return;
  }
  element->BringToFront();
  // x and y are relative to the window element, so they are the grab point.
  grabX_ = x;
  grabY_ = y;
}

void CCursorWindow::OnPointerDrag(int32_t x, int32_t y, uint32_t, CElement*) {
  CElement* element = GetElement();
  if (!dragOn_ || element == nullptr) return;
  // Relative to where the window is now: it moves by how far the pointer left the grab point.
  element->SetX(element->GetX() + x - grabX_);
  element->SetY(element->GetY() + y - grabY_);
}

void CCursorWindow::OnPointerUp(int32_t, int32_t, uint32_t, CElement*) {
  pressed_ = false;
  CElement* element = GetElement();
  if (element != nullptr) {
    const auto screenWidth = static_cast<int32_t>(CMainWindow::Instance().screenWidth);
    const auto screenHeight = static_cast<int32_t>(CMainWindow::Instance().screenHeight);
    if (screenWidth != 0 && screenHeight != 0) {
      int32_t x = element->GetX(), y = element->GetY();
      // The far edge is tested last, so it wins when the window is larger than the screen. On a
      // screen 1024 wide, a window of width 300 left at 900 goes back to 724.
      if (x < 0) x = 0;
      if (x + element->GetWidth() > screenWidth) x = screenWidth - element->GetWidth();
      if (y < 0) y = 0;
      if (y + element->GetHeight() > screenHeight) y = screenHeight - element->GetHeight();
      if (x != element->GetX()) element->SetX(x);
      if (y != element->GetY()) element->SetY(y);
    }
    if (CURSOR_SERVICE_PROTOCOL* service = Service()) {
      // The service wants the picture's corner, not the frame's, so this adds back the border and
      // title height that Update subtracts. It takes y before x.
      service->MoveTo(service, 0, static_cast<uint32_t>(client_->GetAbsoluteY() + titleHeight_),
                      static_cast<uint32_t>(client_->GetAbsoluteX() + kBorder));
    }
  }
  overTitle_ = false;
  dragOn_ = false;
}

void CCursorWindow::OnXChanged() { imageView_->SetX(client_->GetX() + kBorder); }

void CCursorWindow::OnYChanged() { imageView_->SetY(client_->GetY() + titleHeight_); }

void CCursorWindow::OnWidthChanged() {
  if (CElement* element = GetElement()) client_->SetWidth(element->GetWidth());
  // Takes off the borders Update added, so the view is as wide as the service's picture; the
  // height below loses the title and the bottom border likewise.
  imageView_->SetWidth(client_->GetWidth() - 2 * kBorder);
}

void CCursorWindow::OnHeightChanged() {
  if (CElement* element = GetElement()) client_->SetHeight(element->GetHeight());
  imageView_->SetHeight(client_->GetHeight() - titleHeight_ - kBorder);
}

}  // namespace gui
