#include "gui/widgets/LineWidget.h"

#include "gui/elements/Element.h"

namespace gui::widgets {

CLine::CLine(CElement* parent) : CWidget(parent) {
  auto* divider = new CDivider;
  divider->style = DIVIDER_BAR;
  divider->orientation = DIVIDER_HORIZONTAL;
  bar_ = new CElement(Client());
  bar_->SetController(divider);
  divider->Release();  // its element holds it
  OnWidthChanged();
  OnHeightChanged();
}

// The colour is the text colour the screen gave; without one (or with 0) the bar is white.
void CLine::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  uint32_t colour = 0;
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_TEXT_COLOR) colour = a->Colour().value_or(0);
  }
  bar_->SetForegroundColor(colour != 0 ? colour : kDefaultColour);
}

void CLine::Centre() {
  if (bar_ != nullptr) bar_->SetY(Client()->GetHeight() / 2);
}

void CLine::OnXChanged() {
  if (bar_ != nullptr) bar_->SetX(0);
}

void CLine::OnYChanged() { Centre(); }

void CLine::OnWidthChanged() {
  const CElement* element = GetElement();
  if (element == nullptr || bar_ == nullptr) return;
  Client()->SetWidth(element->GetWidth() - 2 * frame.paddingX);
  bar_->SetWidth(Client()->GetWidth());
}

// A resize keeps the bar two pixels high and in the middle.
void CLine::OnHeightChanged() {
  const CElement* element = GetElement();
  if (element == nullptr || bar_ == nullptr) return;
  Client()->SetHeight(element->GetHeight() - 2 * frame.paddingY);
  bar_->SetHeight(kThickness);
  Centre();
}

}  // namespace gui::widgets
