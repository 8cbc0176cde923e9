#include "gui/widgets/CursorWindow.h"

#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/widgets/CursorServiceProtocol.h"
#include "platform/Pool.h"

namespace gui::widgets {
namespace {

void SetIfChanged(int32_t now, int32_t value, auto apply) {
  if (now != value) apply(value);
}

}  // namespace

CCursorWindow::CCursorWindow(CElement* parent) : CWidget(parent) {
  CElement* element = GetElement();
  element->SetBackgroundColor(kFrameColour);
  element->SetFocusable(true);
  element->SetReceivesPointer(true);
  imageView_ = new CElement(Client());
  imageView_->SetBackgroundColor(kPictureColour);
  imageView_->SetFocusable(true);
  imageView_->SetReceivesPointer(true);
  OnXChanged();
  OnYChanged();
}

void CCursorWindow::Update(bool fetch, const void* pixels, uint64_t byteCount) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  CURSOR_SERVICE_PROTOCOL* service = service_;
  uint32_t x = 0, y = 0, w = 0, h = 0;
  if (service != nullptr) {
    service->GetPosition(service, 0, &y, &x);
    service->GetSize(service, &w, &h);
    if (h != 0) titleHeight_ = static_cast<int32_t>(h / 5);
  }
  const int32_t padX = frame.paddingX;
  const int32_t padY = frame.paddingY;
  SetIfChanged(element->GetX(), static_cast<int32_t>(x) - padX - kBorder,
               [&](int32_t v) { element->SetX(v); });
  SetIfChanged(element->GetY(), static_cast<int32_t>(y) - padY - titleHeight_,
               [&](int32_t v) { element->SetY(v); });
  SetIfChanged(element->GetWidth(), static_cast<int32_t>(w) + 2 * padX + 2 * kBorder,
               [&](int32_t v) { element->SetWidth(v); });
  SetIfChanged(element->GetHeight(), titleHeight_ + 2 * padY + static_cast<int32_t>(h) + kBorder,
               [&](int32_t v) { element->SetHeight(v); });
  // Width and height came through the notifications; a new title height moves the picture.
  OnYChanged();
  OnHeightChanged();

  platform::PoolPtr<uint32_t> fetched;
  if (fetch) {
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
  auto opaque = platform::MakePoolArray<uint32_t>(count);
  if (!opaque) return;
  const auto* from = static_cast<const uint32_t*>(pixels);
  for (size_t i = 0; i < count; ++i) opaque.get()[i] = from[i] | 0xFF000000u;
  imageView_->SetImageFromPixels(opaque.get(), byteCount, CURSOR_SERVICE_PROTOCOL_GUID);
}

void CCursorWindow::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  CWidget::OnPointerOver(x, y, buttons, hit);
  overTitle_ = hit == GetElement();
}

void CCursorWindow::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  CWidget::OnPointerLeave(x, y, buttons, hit);
  overTitle_ = hit != GetElement();
}

// Only a press on the title bar drags; one on the picture belongs to the service.
void CCursorWindow::OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  dragOn = overTitle_ ? 1 : 0;
  pressed_ = true;
  CWidget::OnPointerDown(x, y, buttons, hit);
}

void CCursorWindow::OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  CWidget::OnPointerUp(x, y, buttons, hit);
  pressed_ = false;
  KeepOnScreen();
  if (CURSOR_SERVICE_PROTOCOL* service = service_) {
    // The service's window goes under the picture: past the border, below the title.
    service->MoveTo(service, 0, static_cast<uint32_t>(Client()->GetAbsoluteY() + titleHeight_),
                    static_cast<uint32_t>(Client()->GetAbsoluteX() + kBorder));
  }
  overTitle_ = false;
  dragOn = 0;
}

void CCursorWindow::KeepOnScreen() {
  CElement* element = GetElement();
  const auto screenWidth = static_cast<int32_t>(CMainWindow::Instance().screenWidth);
  const auto screenHeight = static_cast<int32_t>(CMainWindow::Instance().screenHeight);
  if (element == nullptr || screenWidth == 0 || screenHeight == 0) return;
  int32_t x = element->GetX();
  int32_t y = element->GetY();
  if (x < 0) x = 0;
  if (x + element->GetWidth() > screenWidth) x = screenWidth - element->GetWidth();
  if (y < 0) y = 0;
  if (y + element->GetHeight() > screenHeight) y = screenHeight - element->GetHeight();
  SetIfChanged(element->GetX(), x, [&](int32_t v) { element->SetX(v); });
  SetIfChanged(element->GetY(), y, [&](int32_t v) { element->SetY(v); });
}

void CCursorWindow::OnXChanged() {
  CWidget::OnXChanged();
  if (imageView_ != nullptr) imageView_->SetX(Client()->GetX() + kBorder);
}

void CCursorWindow::OnYChanged() {
  CWidget::OnYChanged();
  if (imageView_ != nullptr) imageView_->SetY(Client()->GetY() + titleHeight_);
}

void CCursorWindow::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (imageView_ != nullptr) imageView_->SetWidth(Client()->GetWidth() - 2 * kBorder);
}

void CCursorWindow::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (imageView_ != nullptr) imageView_->SetHeight(Client()->GetHeight() - titleHeight_ - kBorder);
}

}  // namespace gui::widgets
