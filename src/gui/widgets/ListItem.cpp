#include "gui/widgets/ListItem.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"

namespace gui::widgets {
namespace {

void ReportActivation(CWidget& item, uint64_t) {
  const CElement* element = item.GetElement();
  if (element != nullptr && element->GetFocusable()) item.Report(ITEM_EVENT_ACTIVATE);
}

int32_t ParentWidth(const CElement* parent) { return parent != nullptr ? parent->GetWidth() : 0; }

}  // namespace

CListItem::CListItem(CElement* parent) : CListBoxRow(parent, ParentWidth(parent)) {
  auto* call = new CDeferredCall(this, &ReportActivation);
  SetActivateCall(call, 0);
  call->Release();
}

bool CListItem::OnKey(uint64_t code) {
  if (code == KEYCODE_TAB) return false;
  if (code == KEYCODE_ENTER) {
    Activate();
    return true;
  }
  return CWidget::OnKey(code);
}

// The widget's own focus-in, past the row's: a stand-alone item tells its container.
void CListItem::OnFocusIn() {
  CWidget::OnFocusIn();  // NOLINT(bugprone-parent-virtual-call)
  UpdateVisualState();
}

}  // namespace gui::widgets
