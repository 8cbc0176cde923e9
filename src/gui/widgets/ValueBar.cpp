#include "gui/widgets/ValueBar.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "gui/elements/Element.h"

namespace gui::widgets {

int32_t ValueBarLength(uint32_t value, uint32_t fullScale, int32_t elementWidth) {
  const uint64_t scale = fullScale == 0 ? 100 : fullScale;
  const uint64_t percent = uint64_t{value} * 100 / scale;
  const uint64_t track = static_cast<uint32_t>(elementWidth - 2);
  const uint64_t length = track * percent / 100;
  return length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(length);
}

CValueBar::CValueBar(CElement* parent) : CWidget(parent) {
  bar_ = new CElement(Client());
  bar_->SetWidth(2);
  bar_->SetX(1);
  bar_->SetY(1);
  bar_->SetVisible(true);
  bar_->SetNeedsSurface(true);
  GetElement()->SetBackgroundColor(0xFFFFFFFF);
}

void CValueBar::OnWidthChanged() {
  CWidget::OnWidthChanged();
  bar_->SetWidth(Client()->GetWidth() - 1);
}

void CValueBar::OnHeightChanged() {
  CWidget::OnHeightChanged();
  bar_->SetHeight(Client()->GetHeight() - 2);
}

void CValueBar::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  if (backgroundColors[VISUAL_NORMAL] != 0)
    bar_->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
}

void CValueBar::SetText(ValueBuffer value, uint32_t fullScale) {
  CWidget::SetText(std::move(value));
  const ValueBuffer& held = Text();
  if (!held) return;
  uint32_t v = 0;
  std::memcpy(&v, held.data(), std::min(sizeof(v), held.size()));
  bar_->SetVisible(true);
  bar_->SetWidth(ValueBarLength(v, fullScale, GetElement()->GetWidth()));
  bar_->SetBackgroundColor(VALUE_BAR_COLOR);
  bar_->MarkDirty();
}

void CValueBar::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) GetElement()->SetVisible(false);
  if (state == WIDGET_STATE_DISABLED && backgroundColors[VISUAL_DISABLED] != 0)
    bar_->SetBackgroundColor(backgroundColors[VISUAL_DISABLED]);
}

}  // namespace gui::widgets
