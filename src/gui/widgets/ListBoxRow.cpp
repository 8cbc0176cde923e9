#include "gui/widgets/ListBoxRow.h"

#include "gui/elements/Element.h"

namespace gui::widgets {

CListBoxRow::CListBoxRow(CElement* parent, int32_t rowWidth) : CTextLabel(parent) {
  CElement* element = GetElement();
  element->SetX(0);
  element->SetY(0);
  element->SetWidth(rowWidth);
  element->SetHeight(0);
  Client()->SetAlignMarginX(0);
  Client()->SetAlignMarginY(0);
  CLabel& text = TextObject();
  text.multiLine = true;
  text.wordWrap = false;
  text.rightInset = 10;
  TextElement()->SetForegroundColor(0xFFFFFFFF);
  textColors[VISUAL_NORMAL] = 0xFFFFFFFF;
  element->SetNeedsSurface(false);
  element->SetReceivesPointer(true);
  element->SetFocusable(true);
}

CListBoxRow::~CListBoxRow() {
  if (call_ != nullptr) call_->Release();
}

void CListBoxRow::OnClick(int32_t, int32_t, uint32_t, CElement*) { Activate(); }

void CListBoxRow::OnFocusIn() {
  focused = 1;
  UpdateVisualState();
}

void CListBoxRow::Activate() {
  if (call_ != nullptr) call_->Run(static_cast<uint64_t>(argument_));
}

void CListBoxRow::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CTextLabel::ApplyAttributes(list);
  CElement* text = TextElement();
  text->SetAutoHeight(true);
  if (const CElement* parent = GetElement()->GetParent()) text->SetWidth(parent->GetWidth());
}

void CListBoxRow::SetActivateCall(CDeferredCall* call, int32_t argument) {
  if (call != nullptr) call->Retain();
  if (call_ != nullptr) call_->Release();
  call_ = call;
  argument_ = argument;
}

}  // namespace gui::widgets
