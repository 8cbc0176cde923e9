#include "gui/widgets/FramedController.h"

#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"

namespace gui::widgets {
namespace {

void DrawFrameShape(canvas::Canvas& canvas, const canvas::Rect& r, int32_t radius,
                    const canvas::Paint& paint) {
  if (radius > 0) {
    canvas.DrawRoundRect(r, static_cast<float>(radius), static_cast<float>(radius), paint);
  } else {
    canvas.DrawRect(r, paint);
  }
}

}  // namespace

CFramedController::CFramedController(CElement* parent) {
  auto* element = new CElement(parent);
  element->SetController(this);
  element->SetNeedsSurface(true);
  client_ = new CElement(element);
  client_->SetClipChildren(true);
  dragTracker = CDragTracker(element, AXIS_BOTH);
  resizeTracker.target = element;
  flingScroller.SetTarget(element);
  FitClient();
  // The parent's layout meets the widget whole: layouts that make children draggable reach
  // their controller.
  if (parent != nullptr) parent->AddToLayout(element);
}

void CFramedController::FitClient() {
  CElement* element = GetElement();
  if (element == nullptr || client_ == nullptr) return;
  client_->SetX(frame.paddingX);
  client_->SetY(frame.paddingY);
  client_->SetWidth(element->GetWidth() - 2 * frame.paddingX);
  client_->SetHeight(element->GetHeight() - 2 * frame.paddingY);
}

void CFramedController::OnWidthChanged() {
  CElement* element = GetElement();
  if (element != nullptr && client_ != nullptr)
    client_->SetWidth(element->GetWidth() - 2 * frame.paddingX);
}

void CFramedController::OnHeightChanged() {
  CElement* element = GetElement();
  if (element != nullptr && client_ != nullptr)
    client_->SetHeight(element->GetHeight() - 2 * frame.paddingY);
}

// Shadow, then border, then the fill over the border's inner half; each only when the element
// asks for it.
void CFramedController::Paint(CCacheSurface& surface) {
  const CElement* element = GetElement();
  if (element == nullptr) return;
  const auto g = static_cast<float>(frame.shadowSize);
  const canvas::Rect r{g, g, static_cast<float>(element->GetWidth()) - g,
                       static_cast<float>(element->GetHeight()) - g};
  canvas::Canvas& canvas = surface.Canvas();
  canvas::Paint paint;
  paint.antiAlias = true;
  if (element->GetDrawGlow()) {
    const float sigma = canvas::BlurRadiusToSigma(g - 2);
    if (sigma > 0) {  // an outer blur of no radius has nothing outside the shape
      paint.color = canvas::Color(frame.shadowColor);
      paint.blur = canvas::BlurMaskFilter{canvas::BlurStyle::kOuter, sigma};
      DrawFrameShape(canvas, r, frame.cornerRadius, paint);
      paint.blur.reset();
    }
  }
  if (element->GetDrawBorder()) {
    paint.color = canvas::Color(frame.borderColor);
    paint.style = canvas::Paint::Style::kStroke;
    paint.strokeWidth = 1.0f;
    DrawFrameShape(canvas, r, frame.cornerRadius, paint);
  }
  if (element->GetDrawFill()) {
    paint.color = canvas::Color(frame.fillColor);
    paint.style = canvas::Paint::Style::kFill;
    DrawFrameShape(canvas, r, frame.cornerRadius, paint);
  }
}

void CFramedController::OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  CElement* element = GetElement();
  if (dragOn != 0) {
    if (element != nullptr) element->BringToFront();
    dragTracker.Begin();
  } else if (resizeOn != 0) {
    resizeTracker.Begin();
  } else if (flingOn != 0) {
    flingScroller.OnPress();
  } else {
    CController::OnPointerDown(x, y, buttons, hit);
  }
}

void CFramedController::OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (dragOn != 0) {
    dragTracker.End();
    CController::OnPointerUp(x, y, buttons, hit);
  } else if (resizeOn != 0) {
    resizeTracker.End();
  } else if (flingOn != 0) {
    flingScroller.Fling();
  } else {
    CController::OnPointerUp(x, y, buttons, hit);
  }
}

}  // namespace gui::widgets
