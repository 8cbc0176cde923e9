#include "gui/widgets/ListBox.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/OptionMarkup.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

// Rows sit this far in from the list's left edge and are this much narrower than the content.
constexpr int32_t kRowX = 10;
constexpr int32_t kRowInset = 10;
// The list is this much higher than its visible rows.
constexpr int32_t kListSlack = 8;
constexpr int32_t kContentInset = 4;

POPUP_PICK gPick;

uint16_t FirstU16(const ValueBuffer& value) {
  if (!value || value.size() < sizeof(uint16_t)) return 0;
  return static_cast<uint16_t>(value.data()[0] | value.data()[1] << 8);
}

}  // namespace

POPUP_PICK& PopupPick() { return gPick; }

CListBox::CListBox(CElement* parent) : CWidget(parent) {
  frame.borderColor = 0xFFFFFFFF;
  frame.fillColor = 0xFF000000;
  CElement* element = GetElement();
  element->SetDrawFill(true);
  element->SetDrawBorder(true);
  element->SetDrawGlow(true);
  view_ = new CScrollView(Client(), SCROLL_VERTICAL);
  content_ = new CElement(view_->Viewport());
  content_->SetAutoSize(true);
  content_->SetAutoHeight(true);
  stack_ = new CStackLayout(STACK_VERTICAL, 0, 0);
  content_->SetLayout(stack_);
  stack_->Release();  // the content keeps it
  view_->SetContent(content_);
  view_->Release();  // the viewport keeps it
}

const OPTION_LIST* CListBox::Options() const {
  return AsBound<OPTION_LIST>(Bound(), DATA_KIND_OPTION_LIST);
}

void CListBox::RunRow(CWidget& target, uint64_t index) {
  static_cast<CListBox&>(target).ChooseRow(static_cast<int32_t>(index));
}

void CListBox::ChooseRow(int32_t index) {
  if (Callback() == nullptr || !GetElement()->GetFocusable()) return;
  gPick.index = index;
  if (gPick.modal != 0) {
    gPick.picked = 1;
    CApplication::Instance().modalExit = 1;
    return;
  }
  int32_t argument = index;
  Report(ITEM_EVENT_ACTIVATE, &argument);
}

void CListBox::OnReleaseOutside(int32_t, int32_t, uint32_t, CElement*) {
  if (cancelOnClickElsewhere != 0 && Callback() != nullptr && GetElement()->GetFocusable())
    Report(ITEM_EVENT_CANCEL);
}

void CListBox::OnFocusIn() {
  CWidget::OnFocusIn();
  if (CListBoxRow* row = Row(highlighted_)) row->OnFocusIn();
}

void CListBox::OnFocusOut() {
  CWidget::OnFocusOut();
  if (CListBoxRow* row = Row(highlighted_)) row->OnFocusOut();
}

void CListBox::OnXChanged() {
  if (view_ == nullptr) return;
  const int32_t x = Client()->GetX() + 1;
  view_->Viewport()->SetX(x);
  content_->SetX(x);
}

void CListBox::OnYChanged() {
  if (view_ == nullptr) return;
  content_->SetY(Client()->GetY());
  view_->Viewport()->SetY(Client()->GetY() + frame.shadowSize);
}

void CListBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (view_ == nullptr) return;
  const int32_t width = Client()->GetWidth() - kContentInset;
  if (!content_->GetAutoWidth()) content_->SetWidth(width);
  view_->Viewport()->SetWidth(width);
}

void CListBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (view_ == nullptr) return;
  if (!content_->GetAutoHeight()) content_->SetHeight(Client()->GetHeight());
  view_->Viewport()->SetHeight(Client()->GetHeight() - 2 * frame.shadowSize);
}

void CListBox::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    const uint32_t colour = a->Colour().value_or(0);
    if (a->id == ATTR_LIST_AUTO_HEIGHT) {
      content_->SetAutoHeight(a->Flag().value_or(false));
      content_->SetAutoSize(a->Flag().value_or(false));
    } else if (a->id == ATTR_CANCEL_ON_CLICK_ELSEWHERE) {
      cancelOnClickElsewhere = a->Byte().value_or(0);
    } else if (a->id >= ATTR_LIST_COLOR && a->id < ATTR_LIST_COLOR + 6) {
      constexpr VISUAL_STATE kLooks[3] = {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED};
      const uint32_t k = a->id - ATTR_LIST_COLOR;
      auto& colours = k % 2 == 0 ? textColors : backgroundColors;
      colours[kLooks[k / 2]] = colour;
    } else if (a->id >= ATTR_ROW_COLOR &&
               a->id < ATTR_ROW_COLOR + static_cast<uint32_t>(ROW_COLOURS)) {
      rowColors[a->id - ATTR_ROW_COLOR] = colour;
    }
  }
  // A resting fill or border that the table gives is the frame's at once, not only after the
  // first focus change, so an empty list never shows the bare default frame.
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    const uint32_t colour = a->Colour().value_or(0);
    if (colour == 0) continue;
    if (a->id == ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}) frame.fillColor = colour;
    if (a->id == ATTR_BORDER_COLOR + uint32_t{VISUAL_NORMAL}) frame.borderColor = colour;
  }
}

CListBoxRow* CListBox::MakeRow(int32_t index) {
  const int32_t width = content_->GetWidth();
  auto* row = new CListBoxRow(content_, width);
  row->Release();  // the content keeps it
  row->GetElement()->SetWidth(width - kRowInset);
  constexpr VISUAL_STATE kLooks[4] = {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED,
                                      VISUAL_HOVERED_FOCUSED};
  for (size_t look = 0; look < 4; ++look) {
    const VISUAL_STATE state = kLooks[look];
    const uint32_t text = rowColors[look * 2] != 0 ? rowColors[look * 2] : textColors[state];
    const uint32_t back =
        rowColors[look * 2 + 1] != 0 ? rowColors[look * 2 + 1] : backgroundColors[state];
    if (text != 0) row->textColors[state] = text;
    if (back != 0) row->backgroundColors[state] = back;
  }
  if (textColors[VISUAL_DISABLED] != 0)
    row->textColors[VISUAL_DISABLED] = textColors[VISUAL_DISABLED];
  if (fontSize != 0) {
    row->fontSize = fontSize;
    row->TextObject().fontSize = fontSize;
  }
  if (const auto key = FontKeyGuid(FontKey())) row->TextObject().fontId = key;
  auto* call = new CDeferredCall(this, &CListBox::RunRow);
  row->SetActivateCall(call, index);
  call->Release();
  return row;
}

// A colour prefix shows its characters in its colours; an absent text is an empty one.
void CListBox::FillRow(CListBoxRow& row, const OPTION_ITEM& option) {
  row.SetValueType(option.valueType);
  CElement* text = row.TextElement();
  text->SetAutoHeight(true);
  text->SetWidth(content_->GetWidth() - kRowInset);
  const std::u16string_view source = OptionText(option.text);
  if (const auto markup = ParseColorMarkup(source)) {
    if (markup->shown.empty()) return;
    row.textColors[VISUAL_NORMAL] = markup->textColor;
    row.backgroundColors[VISUAL_NORMAL] = markup->backgroundColor;
    row.SetText(ValueBuffer::FromText(markup->shown));
    row.OnFocusIn();
    row.OnFocusOut();
    return;
  }
  row.SetText(ValueBuffer::FromText(source.empty() ? std::u16string_view(u"") : source));
}

void CListBox::BindData(BOUND_DATA* record) {
  CWidget::BindData(record);
  Refit();
}

void CListBox::Refit() {
  const OPTION_LIST* options = Options();
  if (options == nullptr || options->items == nullptr) return;
  const bool marker = options->count == 3 && IsStatusMarker(OptionText(options->items[2].text));
  rows_ = {options->count, marker};
  const int32_t count = rows_.RowCount();
  // Rows of an earlier, longer binding go: a click on one would pick an option that is gone.
  while (RowCount() > count) {
    CListBoxRow* extra = rowWidgets_.back();
    rowWidgets_.pop_back();
    content_->RemoveChild(extra->GetElement());
  }
  for (int32_t i = RowCount(); i < count; ++i) rowWidgets_.push_back(MakeRow(i));
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    CListBoxRow& row = *rowWidgets_[static_cast<size_t>(i)];
    row.GetElement()->SetWidth(content_->GetWidth() - kRowInset);
    FillRow(row, options->items[i]);
    row.GetElement()->SetX(kRowX);
    if (i < rows_.VisibleRows()) sum += row.GetElement()->GetHeight();
  }
  content_->Relayout();
  if (content_->GetAutoHeight()) {
    if (sum > 0) GetElement()->SetHeight(sum + kListSlack);
  } else {
    GetElement()->SetHeight(Client()->GetHeight() + kListSlack);
  }
}

void CListBox::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  if (ValueType() != VALUE_TYPE_OPTION) return;
  selected_ = static_cast<int16_t>(FirstU16(Text()));
  // Any index that names a row takes the highlight, however far down; it shows at focus-in.
  if (!rows_.HasRow(selected_)) return;
  if (CListBoxRow* old = Row(highlighted_); old != nullptr && highlighted_ != selected_)
    old->OnFocusOut();
  Highlight(selected_, false);
}

void CListBox::Highlight(int32_t index, bool animate) {
  CListBoxRow* row = Row(index);
  if (row == nullptr) return;
  const bool up = index < highlighted_;
  highlighted_ = static_cast<int16_t>(index);
  CElement* target = row->GetElement();
  const CElement* viewport = Client();
  const int32_t top = target->GetAbsoluteY();
  const int32_t bottom = top + target->GetHeight();
  const int32_t viewTop = viewport->GetAbsoluteY();
  const int32_t viewBottom = viewTop + viewport->GetHeight();
  const int32_t margin =
      static_cast<int32_t>(static_cast<float>(frame.shadowSize) * VerticalScale());
  int32_t alignment = 0;
  if (top < viewTop && (up || !animate)) alignment = SCROLL_ALIGN_START;
  if (bottom > viewBottom && (!up || !animate)) alignment = SCROLL_ALIGN_END;
  if (alignment == 0) return;
  if (animate) {
    ScrollChildIntoView(content_, target, Client(), margin, SCROLL_AXIS_VERTICAL, alignment);
  } else {
    ScrollChildIntoViewNow(content_, target, Client(), margin, alignment);
  }
}

void CListBox::MoveTo(int32_t index) {
  CListBoxRow* old = Row(highlighted_);
  CListBoxRow* next = Row(index);
  if (next == nullptr) return;
  if (old != nullptr) old->OnFocusOut();
  next->OnFocusIn();
  Highlight(index, true);
}

// '+' and '-' report the step even for a list that does not take the focus (a combo box's),
// and leave the list as focusable as it was.
void CListBox::Step(ListMove move) {
  if (rows_.RowCount() <= 0) return;
  const int32_t index = MoveInList(rows_, selected_, move);
  highlighted_ = selected_ = static_cast<int16_t>(index);
  CElement* element = GetElement();
  const bool focusable = element->GetFocusable();
  element->SetFocusable(true);
  if (CListBoxRow* row = Row(index)) row->Activate();
  element->SetFocusable(focusable);
}

int32_t CListBox::PageUpTarget() const {
  const int32_t viewTop = Client()->GetAbsoluteY();
  for (int32_t i = highlighted_; i >= 0; --i) {
    if (Row(i)->GetElement()->GetAbsoluteY() < viewTop)
      return std::max(i - rows_.VisibleRows() + 1, 0);
  }
  return 0;
}

int32_t CListBox::PageDownTarget() const {
  const int32_t viewBottom = Client()->GetAbsoluteY() + Client()->GetHeight();
  for (int32_t i = std::max<int32_t>(highlighted_, 0); i < RowCount(); ++i) {
    const CElement* e = Row(i)->GetElement();
    if (e->GetAbsoluteY() + e->GetHeight() > viewBottom)
      return std::min(i + rows_.VisibleRows() - 1, rows_.optionCount - 1);
  }
  return -1;
}

bool CListBox::OnKey(uint64_t code) {
  const bool any = RowCount() > 0;
  switch (code) {
    case KEYCODE_ENTER:
      if (CListBoxRow* row = Row(highlighted_)) row->Activate();
      return true;
    case KEYCODE_UP:
      if (any) MoveTo(MoveInList(rows_, highlighted_, ListMove::kUp));
      return true;
    case KEYCODE_DOWN:
      if (any) MoveTo(MoveInList(rows_, highlighted_, ListMove::kDown));
      return true;
    case KEYCODE_PAGE_UP:
      if (any && !rows_.marker && highlighted_ != 0) MoveTo(PageUpTarget());
      return true;
    case KEYCODE_PAGE_DOWN:
      if (any && !rows_.marker) {
        if (const int32_t target = PageDownTarget(); target >= 0) MoveTo(target);
      }
      return true;
    case KEYCODE_HOME:
      if (any) MoveTo(0);
      return true;
    case KEYCODE_END:
      if (any) MoveTo(rows_.LastIndex());
      return true;
    case KEYCODE_PLUS:
      Step(ListMove::kNext);
      return true;
    case KEYCODE_MINUS:
      Step(ListMove::kPrevious);
      return true;
    case KEYCODE_ESCAPE:
      if (Callback() != nullptr && GetElement()->GetFocusable()) Report(ITEM_EVENT_CANCEL);
      if (any) {
        if (CListBoxRow* row = Row(highlighted_)) row->OnFocusOut();
        if (CListBoxRow* row = Row(selected_)) {
          row->OnFocusIn();
          Highlight(selected_, true);
        }
      }
      return true;
    case KEYCODE_TAB:
      return CWidget::OnKey(code);
    default:
      return false;
  }
}

}  // namespace gui::widgets
