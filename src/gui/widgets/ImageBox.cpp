#include "gui/widgets/ImageBox.h"

#include "gui/elements/Element.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {
namespace {

constexpr uint32_t kPlainHover = 0xFFFFFFFF;

}  // namespace

CImageBox::CImageBox(CElement* parent) : CWidget(parent) {
  image_ = new CElement(Client());
  hover_ = new CElement(Client());  // above the picture
  OnWidthChanged();
  OnHeightChanged();
}

bool CImageBox::Inactive() const {
  return GetState() == WIDGET_STATE_DISABLED || GetState() == WIDGET_STATE_HIDDEN;
}

// The picture belongs to the image element; the one the base put on the widget's own element
// moves there, so that a translucent layer is not drawn twice.
void CImageBox::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  GetElement()->SetImageVisible(false);
  hasDisabledImage =
      imageFileKeys[VISUAL_DISABLED].has_value() || imageSlots[VISUAL_DISABLED].id != 0 ? 1 : 0;
  hasHoveredImage =
      imageFileKeys[VISUAL_HOVERED].has_value() || imageSlots[VISUAL_HOVERED].id != 0 ? 1 : 0;
  if (hasHoveredImage == 0) hover_->SetAlpha(0);
  if (backgroundColors[VISUAL_NORMAL] != 0)
    image_->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
  UpdateVisualState();
}

bool CImageBox::ShowState(CElement& on, VISUAL_STATE state) {
  if (const auto& key = imageFileKeys[state]) {
    ShowImage(on, *key, 0);
    return true;
  }
  if (imageSlots[state].id == 0) return false;
  ShowImage(on, imageSlots[state].package, imageSlots[state].id);
  return true;
}

void CImageBox::UpdateVisualState() {
  CWidget::UpdateVisualState();
  if (GetState() == WIDGET_STATE_DISABLED) {
    if (hasDisabledImage != 0) ShowState(*image_, VISUAL_DISABLED);
    return;
  }
  if (hovered != 0) {
    if (hasHoveredImage != 0) {
      ShowState(*hover_, VISUAL_HOVERED);
    } else if (hover_->GetBackgroundColor() != kPlainHover) {
      hover_->SetBackgroundColor(kPlainHover);
    }
    return;
  }
  ShowState(*image_, VISUAL_NORMAL);
}

void CImageBox::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (Inactive() || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

// The hovered picture goes with the pointer; the normal one shows again underneath.
void CImageBox::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (Inactive()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hover_->SetImageVisible(false);
  UpdateVisualState();
}

void CImageBox::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
  } else {
    UpdateVisualState();
  }
}

void CImageBox::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || image_ == nullptr) return;
  const int32_t width = element->GetWidth() - 2 * frame.paddingX;
  Client()->SetWidth(width);
  hover_->SetWidth(width);
  image_->SetWidth(width);
}

void CImageBox::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || image_ == nullptr) return;
  const int32_t height = element->GetHeight() - 2 * frame.paddingY;
  Client()->SetHeight(height);
  hover_->SetHeight(height);
  image_->SetHeight(height);
}

}  // namespace gui::widgets
