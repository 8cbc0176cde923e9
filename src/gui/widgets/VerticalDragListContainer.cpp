#include "gui/widgets/VerticalDragListContainer.h"

#include <cstring>
#include <optional>

#include "engine/input/KeyMap.h"
#include "gui/elements/ChangeListener.h"
#include "gui/elements/Element.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/ScrollView.h"
#include "gui/widgets/WidgetMessages.h"

namespace gui::widgets {
namespace {

constexpr uint64_t kContentChanged = 18;  // y changed or a render requested

}  // namespace

CVerticalDragListContainer::CVerticalDragListContainer(CElement* parent) : CWidget(parent) {
  view_ = new CScrollView(Client(), SCROLL_HORIZONTAL);
  content_ = new CElement(view_->Viewport());
  layout_ = new CVerticalDragLayout;
  content_->SetLayout(layout_);
  layout_->Release();  // the content holds it
  view_->SetContent(content_);
  view_->Release();  // the viewport holds it
}

void CVerticalDragListContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* element = GetElement();
  const int32_t extra = parameters[1];
  CElement* boxes[] = {Client(), view_->Viewport(), content_};
  if (Mode() == DRAG_LIST_COLUMN) {
    layout_->SetOrientation(1);
    layout_->SetMargin(ScaleY(parameters[6]));
    layout_->SetSpacing(ScaleY(parameters[7]));
    for (CElement* box : boxes) {
      box->SetHeight(element->GetHeight());
      box->SetWidth(element->GetWidth() + extra);
    }
  } else if (Mode() == DRAG_LIST_ROW) {
    layout_->SetOrientation(0);
    layout_->SetMargin(ScaleX(parameters[6]));
    layout_->SetSpacing(ScaleX(parameters[7]));
    for (CElement* box : boxes) {
      box->SetHeight(element->GetHeight() + extra);
      box->SetWidth(element->GetWidth());
    }
  }
  if ((Mode() == DRAG_LIST_COLUMN || Mode() == DRAG_LIST_ROW) && !followsContent_) {
    followsContent_ = CChangeListener::Attach(*content_, kContentChanged, [this] {
      if (Mode() == DRAG_LIST_COLUMN) {
        OnHeightChanged();
      } else {
        OnWidthChanged();
      }
    });
  }
  if (Mode() == DRAG_LIST_COLUMN) OnHeightChanged();
  if (Mode() == DRAG_LIST_ROW) OnWidthChanged();
  layout_->Layout(content_);
}

void CVerticalDragListContainer::ResetLayout() {
  layout_->Layout(content_);
  content_->SetX(0);
  content_->SetY(0);
}

// A list of ids for the children, given in sibling order.
void CVerticalDragListContainer::SetText(ValueBuffer text) {
  DRAG_ID_LIST record{};
  const bool isList = text.size() >= sizeof(record) &&
                      (std::memcpy(&record, text.data(), sizeof(record)), true) &&
                      record.kind == DATA_KIND_OPTION_LIST && record.ids != nullptr;
  CWidget::SetText(std::move(text));
  if (!isList) return;
  // Rows that their builder numbered carry their own option's number: dealing the list's ids
  // by place would give them other options' numbers when an entry has no row (a hidden boot
  // option), and a drop would then corrupt the order. Only unnumbered rows, one for each
  // entry, take the ids by place.
  uint32_t rows = 0;
  bool numbered = true;
  for (const CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    ++rows;
    if (c->GetId() == 0) numbered = false;
  }
  if (numbered || rows != record.count) return;
  uint8_t i = 0;
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling(), ++i)
    c->SetId(record.ids[i]);
}

void CVerticalDragListContainer::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || content_ == nullptr) return;
  Client()->SetWidth(element->GetWidth() - 2 * frame.paddingX);
  if (Mode() == DRAG_LIST_ROW && layout_->ExtentX() != cachedExtentX_) {
    cachedExtentX_ = layout_->ExtentX();
    int32_t extent = cachedExtentX_;
    if (extent == -1) {
      Client()->SetWidth(0);
      extent = 0;
    }
    content_->SetWidth(extent);
  }
  view_->Viewport()->SetWidth(Client()->GetWidth());
}

void CVerticalDragListContainer::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || content_ == nullptr) return;
  Client()->SetHeight(element->GetHeight() - 2 * frame.paddingY);
  if (Mode() == DRAG_LIST_COLUMN && layout_->ExtentY() != cachedExtentY_) {
    cachedExtentY_ = layout_->ExtentY();
    int32_t extent = cachedExtentY_;
    if (extent == -1) {
      Client()->SetHeight(0);
      extent = 0;
    }
    content_->SetHeight(extent);
  }
  view_->Viewport()->SetHeight(Client()->GetHeight());
}

// The drop: the children are relinked in their new order (hidden ones keep their place before
// them), the focus list follows, and the owner hears the ids in that order with their count.
void CVerticalDragListContainer::OnPointerUp(int32_t, int32_t, uint32_t, CElement*) {
  if (content_->GetFirstChild() == nullptr) return;
  layout_->SettleDragged();
  std::vector<CElement*> order = layout_->OrderAlong(layout_->Axis());
  for (CElement* child : order) content_->RaiseChild(child);
  ids_.clear();
  for (const CElement* child : order) ids_.push_back(static_cast<uint16_t>(child->GetId()));
  if (!order.empty()) UpdateFocusTargets(order.data(), static_cast<uint32_t>(order.size()));
  if (Callback() == nullptr || GetUserData() == USER_DATA_NONE_ALL_ONES) return;
  DRAG_ORDER report{ids_.data(), static_cast<uint32_t>(ids_.size())};
  int32_t code = ITEM_EVENT_ACTIVATE;
  Callback()(GetUserData(), &code, reinterpret_cast<int32_t*>(&report));
}

bool CVerticalDragListContainer::Inside(const CElement& e) const {
  for (const CElement* p = e.GetParent(); p != nullptr; p = p->GetParent())
    if (p == content_) return true;
  return false;
}

bool CVerticalDragListContainer::Before(const CElement& e) const {
  const CElement* client = Client();
  return Mode() == DRAG_LIST_ROW ? e.GetAbsoluteX() < client->GetAbsoluteX()
                                 : e.GetAbsoluteY() < client->GetAbsoluteY();
}

bool CVerticalDragListContainer::Beyond(const CElement& e) const {
  const CElement* client = Client();
  return Mode() == DRAG_LIST_ROW
             ? e.GetAbsoluteX() + e.GetWidth() > client->GetAbsoluteX() + client->GetWidth()
             : e.GetAbsoluteY() + e.GetHeight() > client->GetAbsoluteY() + client->GetHeight();
}

int32_t CVerticalDragListContainer::KeyMargin() const {
  return Mode() == DRAG_LIST_ROW ? ScaleX(parameters[7]) : ScaleY(parameters[7]);
}

bool CVerticalDragListContainer::Step(bool forward) {
  CElement* active = GetElement()->GetActiveChild();
  CElement* start = nullptr;
  if (active != nullptr) {
    start = forward ? active->GetNextSibling() : active->GetPreviousSibling();
  } else {
    start = forward ? content_->GetFirstChild() : content_->GetLastChild();
  }
  CElement* found = nullptr;
  if (start != nullptr)
    found = forward ? CElement::NextFocusable(start) : CElement::PreviousFocusable(start);
  if (found == nullptr) {
    if (passOn != 0) GetElement()->SendToAncestor(forward ? MSG_NAV_DOWN : MSG_NAV_UP);
    return true;
  }
  const bool scrolls = Mode() == DRAG_LIST_COLUMN || Mode() == DRAG_LIST_ROW;
  if (scrolls && Inside(*found)) {
    if (!forward && Before(*found)) {
      ScrollChildIntoView(content_, found, Client(), KeyMargin(), Mode(), SCROLL_ALIGN_START);
    } else if (forward && Beyond(*found)) {
      ScrollChildIntoView(content_, found, Client(), KeyMargin(), Mode(), SCROLL_ALIGN_END);
    }
  }
  CApplication::Instance().SetFocus(found);
  return true;
}

bool CVerticalDragListContainer::OnKey(uint64_t code) {
  switch (code) {
    case KEYCODE_UP:
    case KEYCODE_LEFT:
      return Step(false);
    case KEYCODE_DOWN:
    case KEYCODE_RIGHT:
      return Step(true);
    case KEYCODE_HOME:
    case KEYCODE_END: {
      const bool home = code == KEYCODE_HOME;
      CElement* found = nullptr;
      if (!FindFocusTarget(home ? FOCUS_FIRST : FOCUS_LAST, &found) || found == nullptr)
        return false;
      CApplication::Instance().SetFocus(found);
      const bool scrolls = Mode() == DRAG_LIST_COLUMN || Mode() == DRAG_LIST_ROW;
      const int32_t margin = ScaleX(parameters[7]);
      CElement* first = content_->GetFirstChild();
      if (scrolls && home && first != nullptr && Before(*first)) {
        ScrollChildIntoView(content_, first, Client(), margin, Mode(), SCROLL_ALIGN_START);
      } else if (scrolls && !home && Inside(*found) && Beyond(*found)) {
        ScrollChildIntoView(content_, found, Client(), margin, Mode(), SCROLL_ALIGN_END);
      }
      return true;
    }
    default:
      return false;
  }
}

void CVerticalDragListContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  if (Mode() == DRAG_LIST_COLUMN) {
    if (std::optional<int32_t> key = VerticalNavigationKey(code)) {
      OnKey(*key);
      return;
    }
  } else if (Mode() == DRAG_LIST_ROW) {
    if (code == MSG_NAV_LEFT) return void(OnKey(KEYCODE_LEFT));
    if (code == MSG_NAV_RIGHT) return void(OnKey(KEYCODE_RIGHT));
  }
  switch (code) {
    case NOTIFY_FOCUS_IN:
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(code);
      element->UpdateHighlight();
      return;
    case NOTIFY_FOCUS_OUT:
      return;
    default:
      element->SendToAncestor(code);
      return;
  }
}

}  // namespace gui::widgets
