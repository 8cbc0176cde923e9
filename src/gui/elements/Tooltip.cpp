#include "gui/elements/Tooltip.h"

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"

namespace gui {

namespace {

// The label sits this far inside the box on each side.
constexpr int32_t kLabelInset = 3;
constexpr int32_t kLabelWidth = 300;
constexpr int32_t kBoxSize = 100;
constexpr float kTextSize = 12.0f;

}  // namespace

CTooltip::CTooltip(CElement* parent) {
  auto* element = new CElement(parent);
  element->SetController(this);
  if (parent != nullptr) parent->AddToLayout(element);
  element->SetAutoHeight(true);
  label_ = new CLabel(element);
  label_->Release();  // the label's element holds it
  label_->fontSize = static_cast<int32_t>(CMainWindow::Instance().VerticalScale() * kTextSize);
  CElement* text = label_->GetElement();
  text->MarkDirty();
  text->SetForegroundColor(0xFF000000);
  text->SetAutoHeight(true);
  text->SetWidth(kLabelWidth);
  label_->verticalAlignment = LABEL_ALIGN_MIDDLE;
  text->MarkDirty();
  element->SetWidth(kBoxSize);
  element->SetHeight(kBoxSize);
  element->SetBackgroundColor(0xFFFFFFFF);
  element->SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
  std::vector<char16_t> copy(text.begin(), text.end());
  copy.push_back(0);
  label_->SetText(std::u16string_view(copy.data(), text.size()));
  text_ = std::move(copy);  // the label now shows the new copy; the old one may go
  CElement* element = GetElement();
  CElement* label = label_->GetElement();
  if (element == nullptr || label == nullptr) return;
  element->SetWidth(label->GetWidth() + 2 * kLabelInset);
  element->SetHeight(label->GetHeight() + 2 * kLabelInset);
  CDisplay::Instance().RequestLayout(label);
}

void CTooltip::OnXChanged() {
  if (CElement* label = label_->GetElement()) label->SetX(kLabelInset);
}

void CTooltip::OnYChanged() {
  if (CElement* label = label_->GetElement()) label->SetY(kLabelInset);
}

void CTooltip::OnWidthChanged() {
  CElement* element = GetElement();
  CElement* label = label_->GetElement();
  if (element != nullptr && label != nullptr)
    label->SetWidth(element->GetWidth() - 2 * kLabelInset);
}

}  // namespace gui
