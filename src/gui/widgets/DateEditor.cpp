#include "gui/widgets/DateEditor.h"

#include <cstring>

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/ElementListener.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/EditedFields.h"
#include "gui/widgets/EventListener.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

// Runs the editor's height rule once per loop pass after its panel laid itself out again.
class CPanelHeightListener final : public CEventListener {
 public:
  explicit CPanelHeightListener(CDateEditor* editor) : editor_(editor) {}
  void OnEvent() override {
    if (editor_ != nullptr) editor_->OnHeightChanged();
  }
  void Forget() { editor_ = nullptr; }

 private:
  ~CPanelHeightListener() override = default;
  CDateEditor* editor_;
};

namespace {

constexpr size_t kNoField = 3;
constexpr uint32_t kPanelChanges = ELEMENT_EVENT_RELAID_OUT;  // relaid out, or moved down
// Where "Set" and "Cancel" start inside their buttons.
constexpr int32_t kSetTextX = 30;
constexpr int32_t kCancelTextX = 15;

// The picture attributes of each button group: names, package GUIDs and ids of the normal,
// hovered and focused pictures.
struct GROUP_ATTRIBUTES {
  uint32_t names[3];
  uint32_t packages[3];
  uint32_t ids[3];
};
constexpr GROUP_ATTRIBUTES kGroupAttributes[EDITOR_BUTTON_GROUPS] = {
    {{519, 521, 522}, {565, 567, 568}, {582, 584, 585}},
    {{523, 525, 526}, {569, 571, 573}, {586, 588, 589}},
    {{529, 531, 532}, {574, 576, 577}, {590, 592, 593}},
    {{533, 535, 536}, {578, 580, 581}, {594, 596, 597}},
};
constexpr uint32_t ATTR_FIELD_WIDTH = 527;
constexpr uint32_t ATTR_FIELD_HEIGHT = 528;
constexpr uint32_t ATTR_TEXT_RIGHT_INSET = 334;
constexpr uint32_t ATTR_EDITOR_TEXT_OFFSET_X = 333;

CDateEditor* EditorOf(uint64_t userData) { return reinterpret_cast<CDateEditor*>(userData); }

template <size_t Field, bool Up>
void OnArrow(uint64_t userData, int32_t* code, int32_t*) {
  if (*code == ITEM_EVENT_ACTIVATE) EditorOf(userData)->StepField(Field, Up);
}

void OnSetButton(uint64_t userData, int32_t* code, int32_t*) { EditorOf(userData)->OnSet(*code); }

void OnCancelButton(uint64_t userData, int32_t* code, int32_t*) {
  EditorOf(userData)->OnCancel(*code);
}

CLabel* MakeTextLabel(CElement* parent, uint32_t colour) {
  auto* label = new CLabel(parent);
  label->Release();  // the element keeps it
  label->fontSize = ScaleY(20);
  label->horizontalAlignment = LABEL_ALIGN_CENTRE;
  label->GetElement()->SetForegroundColor(colour);
  return label;
}

}  // namespace

CButton* CDateEditor::MakeButton(void (*callback)(uint64_t, int32_t*, int32_t*)) {
  auto* button = new CButton(panel_);
  button->Release();  // the element tree keeps it
  button->SetUserData(reinterpret_cast<uint64_t>(this));
  button->SetCallback(callback);
  button->SetState(WIDGET_STATE_HIDDEN);
  return button;
}

CDateEditor::CDateEditor(CElement* parent) : CWidget(parent) {
  label_ = MakeTextLabel(Client(), 0xFFFFFFFF);
  CElement* text = label_->GetElement();
  text->SetAutoHeight(true);
  text->SetWidth(300);
  text->SetVisible(true);
  panel_ = new CElement(Client());
  layout_ = new CFlowLayout;
  panel_->SetLayout(layout_);
  layout_->Release();  // the panel keeps it
  panel_->SetVisible(false);
  increments_ = {MakeButton(&OnArrow<0, true>), MakeButton(&OnArrow<1, true>),
                 MakeButton(&OnArrow<2, true>)};
  for (CLabel*& label : fieldLabels_) {
    label = MakeTextLabel(panel_, 0xFF404040);
    label->GetElement()->SetVisible(false);
  }
  decrements_ = {MakeButton(&OnArrow<0, false>), MakeButton(&OnArrow<1, false>),
                 MakeButton(&OnArrow<2, false>)};
  set_ = MakeButton(&OnSetButton);
  cancel_ = MakeButton(&OnCancelButton);
  imagePackages_.fill(IMAGE_PACKAGE_GUID);
}

CDateEditor::~CDateEditor() {
  if (listener_ != nullptr) listener_->Forget();
}

bool CDateEditor::ReadValue(EFI_TIME* time) const {
  const ValueBuffer& value = Text();
  if (!value || value.size() < sizeof(EFI_TIME)) return false;
  std::memcpy(time, value.data(), sizeof(EFI_TIME));
  return true;
}

void CDateEditor::ReadFields(const EFI_TIME& time) { fields_ = {time.Day, time.Month, time.Year}; }

void CDateEditor::WriteFields(EFI_TIME& time) const {
  time.Day = static_cast<uint8_t>(fields_[0]);
  time.Month = static_cast<uint8_t>(fields_[1]);
  time.Year = static_cast<uint16_t>(fields_[2]);
}

void CDateEditor::FormatField(size_t field, char16_t (&text)[6]) const {
  const int32_t v = fields_[field];
  const auto digit = [](int32_t d) { return static_cast<char16_t>(u'0' + d % 10); };
  if (field == 2) {
    text[0] = digit(v / 1000);
    text[1] = digit(v / 100);
    text[2] = digit(v / 10);
    text[3] = digit(v);
    text[4] = 0;
    return;
  }
  text[0] = u' ';
  text[1] = digit(v / 10);
  text[2] = digit(v);
  text[3] = u' ';
  text[4] = 0;
}

void CDateEditor::StepValue(size_t field, bool up) {
  EditedDate date{fields_[0], fields_[1], fields_[2]};
  StepDateField(date, static_cast<int32_t>(field), up ? FieldStep::kUp : FieldStep::kDown);
  fields_ = {date.day, date.month, date.year};
}

void CDateEditor::StepField(size_t field, bool up) {
  if (field >= fields_.size()) return;
  StepValue(field, up);
  for (size_t i = 0; i < fields_.size(); ++i) ShowField(i);  // a day may follow its month
}

void CDateEditor::ShowField(size_t field) {
  char16_t text[6] = {};
  FormatField(field, text);
  ValueBuffer next = ValueBuffer::FromText(text);
  if (!next) return;
  fieldLabels_[field]->SetText(next.TextPointer());
  fieldTexts_[field] = std::move(next);
}

void CDateEditor::Mark(size_t field) {
  if (marked_ < fieldLabels_.size()) {
    CElement* old = fieldLabels_[marked_]->GetElement();
    old->SetDrawGlow(false);
    old->SetForegroundColor(textColors[VISUAL_NORMAL]);
    old->MarkDirty();
  }
  marked_ = field;
  CElement* now = fieldLabels_[field]->GetElement();
  now->SetDrawGlow(true);
  now->SetForegroundColor(textColors[VISUAL_FOCUSED]);
  now->MarkDirty();
  CApplication::Instance().SetFocus(now);
}

size_t CDateEditor::FocusedField(CElement* focused) const {
  for (size_t i = 0; i < fieldLabels_.size(); ++i)
    if (fieldLabels_[i]->GetElement() == focused) return i;
  return kNoField;
}

bool CDateEditor::OnKey(uint64_t code) {
  if (open_ == 0) {
    if (code == KEYCODE_ENTER) {
      if (GetState() != WIDGET_STATE_NORMAL) return false;
      Open();
      return true;
    }
    if (code == KEYCODE_ESCAPE) return false;
    return CWidget::OnKey(code);
  }
  CElement* focused = nullptr;
  FindFocusTarget(FOCUS_CURRENT, &focused);
  const size_t field = FocusedField(focused);
  const bool onButtons =
      focused != nullptr && (focused == set_->GetElement() || focused == cancel_->GetElement());
  switch (code) {
    case KEYCODE_UP:
    case KEYCODE_DOWN:
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
      if (focused == nullptr) return false;
      if (onButtons) {
        CElement* other =
            focused == set_->GetElement() ? cancel_->GetElement() : set_->GetElement();
        CApplication::Instance().SetFocus(other);
      } else if (field != kNoField) {
        if (code == KEYCODE_UP || code == KEYCODE_DOWN) {
          StepField(field, code == KEYCODE_UP);
        } else {
          Mark(code == KEYCODE_RIGHT ? (field + 1) % 3 : (field + 2) % 3);
        }
      }
      return true;
    case KEYCODE_ENTER:
      // Enter on Cancel cancels; anywhere else it sets.
      if (focused != nullptr && focused == cancel_->GetElement()) {
        OnCancel(ITEM_EVENT_ACTIVATE);
      } else {
        OnSet(ITEM_EVENT_ACTIVATE);
      }
      Close();
      return true;
    case KEYCODE_ESCAPE:
      Close();
      return true;
    default:
      return false;
  }
}

void CDateEditor::Open() {
  UpdateVisualState();
  open_ = 1;
  int32_t opening = REFRESH_ARGUMENT_OFF;
  Report(ITEM_EVENT_REFRESH, &opening);
  label_->GetElement()->SetVisible(false);
  OnHeightChanged();
  GetElement()->SetHeight(panel_->GetHeight());
  OpenPanel();
}

void CDateEditor::Close() {
  open_ = 0;
  ClosePanel();
  label_->GetElement()->SetVisible(true);
  int32_t closing = REFRESH_ARGUMENT_ON;
  Report(ITEM_EVENT_REFRESH, &closing);
}

void CDateEditor::OpenPanel() {
  for (CButton* button : {increments_[0], increments_[1], increments_[2], decrements_[0],
                          decrements_[1], decrements_[2], set_, cancel_})
    button->SetState(WIDGET_STATE_NORMAL);
  panel_->SetVisible(true);
  EFI_TIME time{};
  if (ReadValue(&time)) ReadFields(time);
  std::array<CElement*, 3> elements{};
  for (size_t i = 0; i < fieldLabels_.size(); ++i) {
    CElement* element = fieldLabels_[i]->GetElement();
    element->SetVisible(true);
    element->SetFocusable(true);
    elements[i] = element;
    ShowField(i);
  }
  if (!setText_) setText_ = OwnStringText(strings::STR_BUTTON_SET);
  if (!cancelText_) cancelText_ = OwnStringText(strings::STR_BUTTON_CANCEL);
  const auto place = [](CButton& button, const ValueBuffer& text, int32_t x) {
    CElement* label = button.LabelElement();
    label->SetHorizontalAlignment(ELEMENT_ALIGN_NONE);
    label->SetX(x);
    label->SetVerticalAlignment(ELEMENT_ALIGN_CENTRE);
    label->SetAutoSize(true);
    button.SetButtonText(text.Text());
  };
  place(*set_, setText_, ScaleX(kSetTextX));
  place(*cancel_, cancelText_, ScaleX(kCancelTextX));
  InsertFocusTargets(GetElement(), elements.data(), static_cast<uint32_t>(elements.size()));
  for (size_t i = 1; i < fieldLabels_.size(); ++i) {
    fieldLabels_[i]->GetElement()->SetDrawGlow(false);
    fieldLabels_[i]->GetElement()->SetForegroundColor(textColors[VISUAL_NORMAL]);
  }
  marked_ = kNoField;
  Mark(0);
  panel_->Relayout();
}

void CDateEditor::ClosePanel() {
  for (CButton* button : {increments_[0], increments_[1], increments_[2], decrements_[0],
                          decrements_[1], decrements_[2], set_, cancel_})
    button->SetState(WIDGET_STATE_HIDDEN);
  std::array<CElement*, 3> elements{};
  for (size_t i = 0; i < fieldLabels_.size(); ++i) {
    elements[i] = fieldLabels_[i]->GetElement();
    elements[i]->SetVisible(false);
    elements[i]->SetFocusable(false);
  }
  panel_->SetVisible(false);
  CApplication::Instance().SetFocus(GetElement());
  RemoveFocusTargets(GetElement(), elements.data(), static_cast<uint32_t>(elements.size()));
}

void CDateEditor::OnSet(int32_t code) {
  if (code == ITEM_EVENT_ACTIVATE) {
    EFI_TIME time{};
    if (ReadValue(&time)) {
      WriteFields(time);
      std::memcpy(Text().data(), &time, sizeof(time));
      Report(ITEM_EVENT_ACTIVATE, reinterpret_cast<int32_t*>(Text().data()));
    }
  }
  if (code == ITEM_EVENT_ACTIVATE || code == ITEM_EVENT_CANCEL) Close();
}

void CDateEditor::OnCancel(int32_t code) {
  if (code == ITEM_EVENT_ACTIVATE) Report(ITEM_EVENT_ACTIVATE);
  if (code == ITEM_EVENT_ACTIVATE || code == ITEM_EVENT_CANCEL) Close();
}

bool CDateEditor::IsOwnElement(const CElement* element) const {
  if (element == GetElement() || element == panel_) return true;
  for (const CButton* button : {increments_[0], increments_[1], increments_[2], decrements_[0],
                                decrements_[1], decrements_[2], set_, cancel_})
    if (element == button->GetElement()) return true;
  for (const CLabel* label : fieldLabels_)
    if (element == label->GetElement()) return true;
  return false;
}

void CDateEditor::OnReleaseOutside(int32_t, int32_t, uint32_t, CElement* hit) {
  if (GetState() == WIDGET_STATE_NORMAL && open_ != 0 && !IsOwnElement(hit)) Close();
}

void CDateEditor::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CDateEditor::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateVisualState();
}

void CDateEditor::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (panel_ == nullptr) return;
  CElement* text = label_->GetElement();
  if (!text->GetAutoWidth()) text->SetWidth(Client()->GetWidth());
  panel_->SetWidth(Client()->GetWidth());
}

void CDateEditor::OnHeightChanged() {
  if (panel_ == nullptr) return;
  CElement* text = label_->GetElement();
  if (open_ != 0 && panel_->GetAutoHeight()) {
    const int32_t content = layout_->ContentHeight();
    if (content != lastPanelHeight_) {
      lastPanelHeight_ = content;
      const int32_t height = content < 0 ? 0 : content;
      Client()->SetHeight(height);
      panel_->SetHeight(height);
    }
    return;
  }
  CWidget::OnHeightChanged();
  if (open_ != 0) {
    text->SetHeight(Client()->GetHeight());
    panel_->SetHeight(Client()->GetHeight());
  } else if (!text->GetAutoHeight()) {
    text->SetHeight(Client()->GetHeight());
  }
}

void CDateEditor::ApplyImage(size_t group, size_t look) {
  const size_t index = group * 3 + look;
  const uint16_t id = imageIds_[index];
  if (id == 0) return;
  CButton* buttons[3] = {};
  size_t count = 0;
  if (group == EDITOR_INCREMENTS || group == EDITOR_DECREMENTS) {
    const auto& row = group == EDITOR_INCREMENTS ? increments_ : decrements_;
    for (CButton* b : row) buttons[count++] = b;
  } else {
    buttons[count++] = group == EDITOR_SET ? set_ : cancel_;
  }
  const auto* guid = reinterpret_cast<const uint8_t*>(&imagePackages_[index]);
  for (size_t i = 0; i < count; ++i) {
    if (look == 0) buttons[i]->SetNormalImage(sizeof(EFI_GUID), guid, id);
    if (look == 1) buttons[i]->SetHoverImage(sizeof(EFI_GUID), guid, id);
    if (look == 2) buttons[i]->SetFocusImage(sizeof(EFI_GUID), guid, id);
    buttons[i]->UpdateVisualState();
  }
}

void CDateEditor::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* text = label_->GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    const uint32_t colour = a->Colour().value_or(0);
    const auto both = [&](auto&& apply) {
      apply(*set_);
      apply(*cancel_);
    };
    switch (a->id) {
      case ATTR_TEXT_COLOR:
        both([&](CButton& b) {
          b.textColors[VISUAL_NORMAL] = colour;
          b.LabelElement()->SetForegroundColor(colour);
        });
        continue;
      case ATTR_BACKGROUND_COLOR:
        both([&](CButton& b) { b.backgroundColors[VISUAL_NORMAL] = colour; });
        continue;
      case ATTR_FONT_GUID:
        both([&](CButton& b) { b.TextObject().fontId = a->Guid(); });
        continue;
      case ATTR_FONT_SIZE:
        both([&](CButton& b) { b.TextObject().fontSize = a->Int().value_or(0); });
        continue;
      case ATTR_TEXT_OPTION:
        label_->horizontalAlignment = a->Byte().value_or(0);
        continue;
      case ATTR_FOCUS_TEXT_COLOR:
        both([&](CButton& b) { b.textColors[VISUAL_FOCUSED] = colour; });
        continue;
      case ATTR_DISABLED_TEXT_COLOR:
        both([&](CButton& b) { b.textColors[VISUAL_DISABLED] = colour; });
        continue;
      case ATTR_HOVER_TEXT_COLOR:
        both([&](CButton& b) { b.textColors[VISUAL_HOVERED] = colour; });
        continue;
      case ATTR_EDITOR_TEXT_OFFSET_X:
        text->SetX(a->Int().value_or(0));
        continue;
      case ATTR_TEXT_RIGHT_INSET:
        label_->rightInset = a->Int().value_or(0);
        continue;
      case ATTR_FIELD_WIDTH:
      case ATTR_FIELD_HEIGHT:
        for (CLabel* field : fieldLabels_) {
          if (a->id == ATTR_FIELD_WIDTH)
            field->GetElement()->SetWidth(a->Int().value_or(0));
          else
            field->GetElement()->SetHeight(a->Int().value_or(0));
        }
        continue;
      default:
        break;
    }
    for (size_t group = 0; group < EDITOR_BUTTON_GROUPS; ++group) {
      const GROUP_ATTRIBUTES& ids = kGroupAttributes[group];
      for (size_t look = 0; look < 3; ++look) {
        const size_t index = group * 3 + look;
        if (a->id == ids.names[look]) {
          const auto& row =
              group == EDITOR_INCREMENTS ? increments_
              : group == EDITOR_DECREMENTS
                  ? decrements_
                  : std::array<CButton*, 3>{group == EDITOR_SET ? set_ : cancel_, nullptr, nullptr};
          for (CButton* b : row) {
            if (b == nullptr) continue;
            if (look == 0) b->SetNormalImage(a->length, a->value, 0);
            if (look == 1) b->SetHoverImage(a->length, a->value, 0);
            if (look == 2) b->SetFocusImage(a->length, a->value, 0);
          }
        } else if (a->id == ids.packages[look]) {
          if (const auto guid = a->Guid()) imagePackages_[index] = *guid;
          ApplyImage(group, look);
        } else if (a->id == ids.ids[look]) {
          imageIds_[index] = a->Id().value_or(0);
          ApplyImage(group, look);
        }
      }
    }
  }
  if (const auto key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (fontSize != 0) label_->fontSize = fontSize;
  if (const uint32_t background = backgroundColors[VISUAL_NORMAL]; background != 0) {
    text->SetBackgroundColor(background);
    for (CLabel* field : fieldLabels_) field->GetElement()->SetBackgroundColor(background);
  }
  text->SetWidth(GetElement()->GetWidth());
  layout_->SetStartX(static_cast<int32_t>(static_cast<float>(parameters[0]) * HorizontalScale()));
  layout_->SetStartY(static_cast<int32_t>(static_cast<float>(parameters[1]) * VerticalScale()));
  layout_->SetGapX(static_cast<int32_t>(static_cast<float>(parameters[2]) * HorizontalScale()));
  layout_->SetGapY(static_cast<int32_t>(static_cast<float>(parameters[3]) * VerticalScale()));
  panel_->Relayout();
  if (GetElement()->GetAutoHeight()) {
    panel_->SetAutoHeight(true);
    if (listener_ == nullptr) {
      listener_ = new CPanelHeightListener(this);
      panel_->AddListener(listener_, kPanelChanges);
      listener_->Release();  // the panel keeps it
    }
    OnHeightChanged();
  } else {
    Client()->SetHeight(GetElement()->GetHeight());
    panel_->SetHeight(GetElement()->GetHeight());
  }
}

void CDateEditor::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  if (!Text()) return;
  ValueBuffer text = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
  if (text && !text.Text().empty()) {
    label_->SetText(text.TextPointer());
    dateText_ = std::move(text);
  }
  const CElement* labelElement = label_->GetElement();
  const bool shown = !dateText_.Text().empty();
  if (labelElement->GetAutoHeight())
    GetElement()->SetHeight(shown ? labelElement->GetHeight() + 2 * frame.paddingY : 0);
  if (labelElement->GetAutoWidth())
    GetElement()->SetWidth(shown ? labelElement->GetWidth() + 2 * frame.paddingX : 0);
}

void CDateEditor::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  GetElement()->SetVisible(true);
  UpdateVisualState();
}

void CDateEditor::UpdateVisualState() {
  if (open_ != 0) return;
  uint32_t colour = 0;
  if (GetState() == WIDGET_STATE_DISABLED) colour = textColors[VISUAL_DISABLED];
  if (colour == 0 && hovered != 0) colour = textColors[VISUAL_HOVERED];
  if (colour == 0 && focused != 0) colour = textColors[VISUAL_FOCUSED];
  if (colour == 0) colour = textColors[VISUAL_NORMAL];
  if (colour == 0) return;
  label_->GetElement()->SetForegroundColor(colour);
  label_->GetElement()->MarkDirty();
  for (CLabel* field : fieldLabels_) {
    field->GetElement()->SetForegroundColor(colour);
    field->GetElement()->MarkDirty();
  }
}

}  // namespace gui::widgets
