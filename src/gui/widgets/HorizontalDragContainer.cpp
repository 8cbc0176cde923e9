#include "gui/widgets/HorizontalDragContainer.h"

#include <vector>

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"

namespace gui::widgets {

CHorizontalDragContainer::CHorizontalDragContainer(CElement* parent) : CWidget(parent) {
  content_ = new CElement(Client());
  layout_ = new CHorizontalDragLayout;
  content_->SetLayout(layout_);
  layout_->Release();  // the content holds it
  OnWidthChanged();
  OnHeightChanged();
}

void CHorizontalDragContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  layout_->SetLeftMargin(ScaleX(parameters[2]));
  layout_->SetTopMargin(ScaleY(parameters[3]));
  layout_->SetHorizontalSpacing(ScaleX(parameters[4]));
  layout_->SetVerticalSpacing(ScaleY(parameters[5]));
  layout_->Layout(content_);
}

// The dropped child goes into its slot and the focus list takes the order left to right.
void CHorizontalDragContainer::OnPointerUp(int32_t, int32_t, uint32_t, CElement*) {
  layout_->SettleDragged();
  std::vector<CElement*> order = layout_->OrderAlong(DRAG_AXIS_X);
  if (order.size() > static_cast<size_t>(layout_->ChildCount()))
    order.resize(static_cast<size_t>(layout_->ChildCount()));
  if (!order.empty()) UpdateFocusTargets(order.data(), static_cast<uint32_t>(order.size()));
}

bool CHorizontalDragContainer::OnKey(uint64_t code) {
  int32_t direction = 0;
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_UP:
      direction = FOCUS_PREVIOUS;
      break;
    case KEYCODE_RIGHT:
    case KEYCODE_DOWN:
      direction = FOCUS_NEXT;
      break;
    case KEYCODE_END:
      direction = FOCUS_LAST;
      break;
    case KEYCODE_HOME:
      CApplication::Instance().FocusFirst();
      return true;
    default:
      return false;
  }
  CElement* found = nullptr;
  if (!FindFocusTarget(direction, &found) || found == nullptr) return false;
  CApplication::Instance().SetFocus(found);
  return true;
}

void CHorizontalDragContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (content_ != nullptr) content_->SetWidth(Client()->GetWidth());
}

void CHorizontalDragContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (content_ != nullptr) content_->SetHeight(Client()->GetHeight());
}

}  // namespace gui::widgets
