#include "gui/widgets/TreeNodeContainer.h"

#include "engine/input/KeyMap.h"
#include "gui/canvas/Canvas.h"
#include "gui/canvas/Paint.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/ChangeListener.h"
#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/elements/Messages.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalListContainer.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

namespace {

constexpr canvas::Color kFocusBand = 0x55FFFFFF;
constexpr canvas::Color kHoverBand = 0x33FFFFFF;
constexpr uint32_t kTitleColour = 0xFFFFFFFF;
constexpr int32_t kTitleFontSize = 20;
// The expander column: a press left of this toggles the node.
constexpr int32_t kExpanderColumn = TREE_EXPANDER_WIDTH + 1;
// Icons are centred on this row of the title.
constexpr int32_t kIconCentre = 11;
// The action icon stands this far inside the right edge; the area that shows its hover picture
// reaches 10 pixels further left, from row 7 to row 21.
constexpr int32_t kActionInset = 5;
constexpr int32_t kActionAreaWidth = 10;
constexpr int32_t kActionAreaTop = 7;
constexpr int32_t kActionAreaBottom = 21;
// A click in the last 23 columns of the title row activates.
constexpr int32_t kActivateColumns = 23;
// Body events that follow a relayout: moved rows and a repaint.
constexpr uint64_t kBodyRelaidOut = ELEMENT_EVENT_Y_CHANGED | ELEMENT_EVENT_DIRTY;
// Argument of the row-focus report on focus-in: the owner shows the entry's help.
constexpr int32_t kRowFocusShowHelp = 3;
// A page move stops after this many focus steps even when the list does not scroll.
constexpr int32_t kMaxPageSteps = 1000;

bool IsWidgetState(int32_t state, int32_t wanted) { return state == wanted; }

// The row an icon of this height starts on to centre it on the title (integer halves).
float IconTop(const canvas::Bitmap& icon) {
  const int32_t top = kIconCentre - icon.Height() / 2;
  return static_cast<float>(top);
}

bool ShownNode(const CElement* element) {
  const CTreeNodeContainer* node = AsTreeNode(element);
  return element->GetHeight() != 0 && node != nullptr && !node->HiddenByState();
}

}  // namespace

CTreeNodeContainer* AsTreeNode(const CElement* element) {
  if (element == nullptr) return nullptr;
  CController* controller = element->GetController();
  if (controller == nullptr || !controller->IsKindOf(kTreeNodeContainerClass)) return nullptr;
  return static_cast<CTreeNodeContainer*>(controller);
}

CTreeNodeContainer::CTreeNodeContainer(CElement* parent) : CWidget(parent) {
  SetClassId(kTreeNodeContainerClass);
  body_ = new CElement(Client());
  titleLabel_ = new CLabel(body_);
  titleLabel_->Release();  // its element holds it
  titleLabel_->fontSize = static_cast<int32_t>(VerticalScale() * kTitleFontSize);
  titleLabel_->multiLine = false;
  CElement* title = titleLabel_->GetElement();
  title->MarkDirty();
  title->SetForegroundColor(kTitleColour);
  title->SetAutoWidth(true);
  treeLayout_ = new CTreeLayout;
  body_->SetLayout(treeLayout_);
  treeLayout_->Release();  // the body holds it
  Client()->SetClipChildren(true);
}

int32_t CTreeNodeContainer::ClientWidth() const { return Client()->GetWidth(); }

void CTreeNodeContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* title = titleLabel_->GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    switch (a->id) {
      case ATTR_TEXT_OPTION:
        if (auto b = a->Byte()) titleLabel_->horizontalAlignment = *b;
        break;
      case ATTR_TITLE_VERTICAL_ALIGNMENT:
        if (auto b = a->Byte()) titleLabel_->verticalAlignment = *b;
        break;
      case ATTR_AUTO_SIZE:
        if (auto b = a->Byte()) title->SetAutoSize(*b != 0);
        break;
      case ATTR_TITLE_X:
        if (auto v = a->Int()) title->SetX(*v);
        break;
      case ATTR_EXPANDABLE:
        if (auto b = a->Byte()) expandable = *b;
        break;
      case ATTR_EXPANDED_ICON:
        if (auto v = a->Id()) expandedIconId = *v;
        break;
      case ATTR_COLLAPSED_ICON:
        if (auto v = a->Id()) collapsedIconId = *v;
        break;
      case ATTR_ACTION_ICON:
        if (auto v = a->Id()) actionIconId = *v;
        break;
      case ATTR_ACTION_HOVER_ICON:
        if (auto v = a->Id()) actionHoverIconId = *v;
        break;
      default:
        break;
    }
  }
  if (const std::optional<EFI_GUID> key = FontKeyGuid(FontKey())) titleLabel_->fontId = key;
  if (fontSize != 0) {
    titleLabel_->fontSize = fontSize;
    title->MarkDirty();
    title->SetHeight(kTitleHeight);
  }
  treeLayout_->SetIndent(ScaleX(parameters[2]));
  treeLayout_->SetTopMargin(ScaleY(parameters[3]));
  treeLayout_->SetSpacing(ScaleY(parameters[5]));
  treeLayout_->Layout(body_);
  CElement* element = GetElement();
  if (!element->GetAutoHeight()) {
    Client()->SetHeight(element->GetHeight());
    body_->SetHeight(element->GetHeight());
    return;
  }
  if (!body_->GetAutoHeight()) {
    body_->SetAutoHeight(true);
    CChangeListener::Attach(*body_, kBodyRelaidOut, [this] { OnHeightChanged(); });
  }
  OnHeightChanged();
}

// The label keeps showing the old title until it has the new one, so it never points at freed
// text; a value that formats to nothing leaves the title as it was.
void CTreeNodeContainer::SetText(ValueBuffer text) {
  CWidget::SetText(std::move(text));
  if (Text().size() == 0 || Text().Text().empty()) return;
  ValueBuffer formatted = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
  if (!formatted) return;
  titleLabel_->SetText(formatted.TextPointer());
  titleText_ = std::move(formatted);
}

void CTreeNodeContainer::SetState(int32_t state) {
  CWidget::SetState(state);
  CElement* element = GetElement();
  const bool shown = IsWidgetState(state, WIDGET_STATE_NORMAL) && FindParentNode() == nullptr;
  hiddenByState_ = !IsWidgetState(state, WIDGET_STATE_NORMAL);
  // A normal node under another starts collapsed away: its parent's Expand shows it.
  element->SetVisible(shown);
  element->SetReceivesPointer(shown);
  element->SetExcludeFromLayout(!shown);
  expanded_ = false;
  RefreshFocus();
}

// Only the body's tree nodes are shown or hidden; the title and any other child stay as they
// are.
void CTreeNodeContainer::SetChildrenShown(bool shown) {
  CElement* first = body_->GetFirstChild();
  for (CElement* child = first != nullptr ? first->GetNextSibling() : nullptr; child != nullptr;
       child = child->GetNextSibling()) {
    const CTreeNodeContainer* node = AsTreeNode(child);
    if (node == nullptr || node->hiddenByState_) continue;
    child->SetReceivesPointer(shown);
    child->SetExcludeFromLayout(!shown);
    child->SetVisible(shown);
  }
  expanded_ = shown;
}

void CTreeNodeContainer::Collapse() { SetChildrenShown(false); }
void CTreeNodeContainer::Expand() { SetChildrenShown(true); }

void CTreeNodeContainer::Activate() {
  if (GetElement()->GetFocusable()) Report(ITEM_EVENT_ACTIVATE);
}

void CTreeNodeContainer::Paint(CCacheSurface& surface) {
  CWidget::Paint(surface);
  canvas::Canvas& canvas = surface.Canvas();
  const int32_t width = ClientWidth();
  if (focused != 0 || hovered != 0) {
    canvas::Paint band;
    band.color = focused != 0 ? kFocusBand : kHoverBand;
    canvas.DrawRect({0, 0, static_cast<float>(width), kTitleHeight}, band);
  }
  const EFI_GUID& package = imageSlots[0].package;
  if (hovered != 0 && actionIconId != 0 && actionHoverIconId != 0) {
    const canvas::Bitmap* icon =
        LoadPicture(package, actionHover_ ? actionHoverIconId : actionIconId);
    if (icon != nullptr && !icon->IsEmpty()) {
      canvas.DrawBitmap(*icon, static_cast<float>(width - kActionInset - icon->Width()),
                        IconTop(*icon));
    }
  }
  const uint16_t expander = expanded_ ? expandedIconId : collapsedIconId;
  if (expandable != 0 && expander != 0) {
    const canvas::Bitmap* icon = LoadPicture(package, expander);
    if (icon != nullptr && !icon->IsEmpty()) canvas.DrawBitmap(*icon, 0, IconTop(*icon));
  }
}

void CTreeNodeContainer::OnClick(int32_t x, int32_t y, uint32_t, CElement*) {
  if (x < kExpanderColumn) {
    if (expandable == 0) return;
    if (expanded_) {
      Collapse();
    } else {
      Expand();
    }
    GetElement()->MarkDirty();
    return;
  }
  const int32_t width = ClientWidth();
  if (width - kActivateColumns < x && x <= width && 1 <= y && y <= kTitleHeight &&
      Callback() != nullptr)
    Activate();
}

bool CTreeNodeContainer::InActionArea(int32_t x, int32_t y) const {
  const int32_t right = ClientWidth() - kActionInset;
  return right - kActionAreaWidth < x && x <= right && kActionAreaTop <= y &&
         y <= kActionAreaBottom;
}

void CTreeNodeContainer::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  const bool inArea = InActionArea(x, y);
  if (inArea == actionHover_ && hovered != 0) return;
  actionHover_ = inArea;
  CWidget::OnPointerOver(x, y, buttons, hit);
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  actionHover_ = false;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::ScrollIntoList(CElement* content, CElement* element, CElement* viewport,
                                        int32_t mode) {
  if (content == nullptr || element == nullptr || viewport == nullptr) return;
  const int32_t aligned = viewport->GetAbsoluteY() + (content->GetY() - element->GetAbsoluteY());
  if (mode == TREE_SCROLL_TOP) {
    content->SetY(aligned);
  } else if (mode == TREE_SCROLL_BOTTOM) {
    content->SetY(aligned - kTitleHeight + viewport->GetHeight());
  }
}

void CTreeNodeContainer::OnFocusIn() {
  CWidget::OnFocusIn();
  int32_t showHelp = kRowFocusShowHelp;
  Report(ITEM_EVENT_ROW_FOCUS, &showHelp);
  CElement* element = GetElement();
  if (CVerticalListContainer* list = FindListContainer()) {
    CElement* viewport = list->Client();
    const int32_t viewportBottom = viewport->GetAbsoluteY() + viewport->GetHeight();
    if (viewportBottom < element->GetAbsoluteY() + kTitleHeight) {
      ScrollIntoList(list->Content(), element, viewport, TREE_SCROLL_BOTTOM);
    } else if (element->GetAbsoluteY() < viewport->GetAbsoluteY()) {
      ScrollIntoList(list->Content(), element, viewport, TREE_SCROLL_TOP);
    }
  }
  element->MarkDirty();
}

void CTreeNodeContainer::OnFocusOut() {
  CWidget::OnFocusOut();
  GetElement()->MarkDirty();
}

CVerticalListContainer* CTreeNodeContainer::FindListContainer() const {
  for (CElement* up = GetElement()->GetParent(); up != nullptr; up = up->GetParent()) {
    CController* c = up->GetController();
    if (c != nullptr && c->IsKindOf(kVerticalListContainerClass))
      return static_cast<CVerticalListContainer*>(c);
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindParentNode() const {
  for (CElement* up = GetElement()->GetParent(); up != nullptr; up = up->GetParent()) {
    if (CTreeNodeContainer* node = AsTreeNode(up)) return node;
  }
  return nullptr;
}

CElement* CTreeNodeContainer::PreviousNode(bool fromItself) const {
  CElement* element = GetElement();
  for (CElement* p = fromItself ? element : element->GetPreviousSibling(); p != nullptr;
       p = p->GetPreviousSibling()) {
    if (!ShownNode(p)) continue;
    const CTreeNodeContainer* node = AsTreeNode(p);
    const int32_t children = node->treeLayout_->ChildCount();
    if (node->expanded_ && node->expandable != 0 && children != 0) {
      if (const CTreeNodeContainer* last =
              AsTreeNode(node->treeLayout_->Item(static_cast<size_t>(children - 1)))) {
        if (CElement* inside = last->PreviousNode(true)) return inside;
      }
    }
    return p;
  }
  const CTreeNodeContainer* parent = FindParentNode();
  return parent != nullptr ? parent->GetElement() : nullptr;
}

CElement* CTreeNodeContainer::NextNode(bool skipChildren) const {
  bool skip = skipChildren;
  for (const CTreeNodeContainer* node = this; node != nullptr; node = node->FindParentNode()) {
    const bool intoChildren = !skip && !node->hiddenByState_ && node->expanded_ &&
                              node->expandable != 0 && node->treeLayout_->ChildCount() != 0;
    if (intoChildren) {
      for (CElement* p = node->treeLayout_->Item(0); p != nullptr; p = p->GetNextSibling())
        if (ShownNode(p)) return p;
    }
    for (CElement* p = node->GetElement()->GetNextSibling(); p != nullptr; p = p->GetNextSibling())
      if (ShownNode(p)) return p;
    skip = true;
  }
  return nullptr;
}

// Moves the focus node by node until the list has scrolled by one viewport, or as far as it
// can: the update queue runs after each step so that the scroll it causes is seen.
void CTreeNodeContainer::PageBy(bool down) {
  CVerticalListContainer* list = FindListContainer();
  if (list == nullptr) return;
  CElement* content = list->Content();
  const CElement* viewport = list->Client();
  int32_t d =
      down ? content->GetHeight() + content->GetY() - viewport->GetHeight() : -content->GetY();
  if (down ? d < 1 : d == 0) return;
  if (viewport->GetHeight() < d) d = viewport->GetHeight();
  if (d == 0) return;
  const int32_t y0 = content->GetY();
  const CTreeNodeContainer* current = this;
  for (int32_t steps = 0; current != nullptr && steps < kMaxPageSteps; ++steps) {
    if (down ? content->GetY() <= y0 - d : content->GetY() >= y0 + d) return;
    CElement* next = down ? current->NextNode(false) : current->PreviousNode(false);
    if (next == nullptr) return;
    CApplication::Instance().SetFocus(next);
    current = AsTreeNode(next);
    CUpdateQueue::Instance().Flush();
  }
}

bool CTreeNodeContainer::OnKey(uint64_t code) {
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
      if (expandable == 0) return CWidget::OnKey(code);
      if (code == KEYCODE_LEFT) {
        Collapse();
      } else {
        Expand();
      }
      GetElement()->MarkDirty();
      return true;
    case KEYCODE_UP:
    case KEYCODE_DOWN: {
      CElement* target = code == KEYCODE_UP ? PreviousNode(false) : NextNode(false);
      if (target != nullptr) CApplication::Instance().SetFocus(target);
      return true;
    }
    case KEYCODE_PAGE_UP:
      PageBy(false);
      return true;
    case KEYCODE_PAGE_DOWN:
      PageBy(true);
      return true;
    case KEYCODE_TAB:
      GetElement()->SendToAncestor(MSG_NAV_TAB);
      return true;
    case KEYCODE_ENTER:
      if (Callback() != nullptr) Activate();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  switch (code) {
    case MSG_RELINK_FOCUS_CHAIN: {
      CElement* parent = element->GetParent();
      if (parent == nullptr || parent->GetLayout() == nullptr) return;
      parent->GetLayout()->LinkFocusChain(parent);
      element->SendToAncestor(code);
      return;
    }
    case MSG_NAV_UP:
      OnKey(KEYCODE_UP);
      return;
    case MSG_NAV_DOWN:
      OnKey(KEYCODE_DOWN);
      return;
    case MSG_SCROLL_TO_FOCUS:
    case MSG_NAV_TAB:
      element->SendToAncestor(code);
      return;
    case MSG_COLLAPSE:
    case MSG_EXPAND: {
      const CVerticalListContainer* list = FindListContainer();
      if (list != nullptr) {
        CElement* first = list->Content()->GetFirstChild();
        while (first != nullptr && !first->GetVisible()) first = first->GetNextSibling();
        if (first == element) OnFocusIn();
      }
      if (code == MSG_COLLAPSE) {
        Collapse();
      } else {
        Expand();
      }
      element->MarkDirty();
      return;
    }
    case NOTIFY_FOCUS_IN:
      treeLayout_->SetFocusIndex(treeLayout_->IndexOf(gFocusedElement));
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(NOTIFY_FOCUS_IN);
      return;
    default:
      return;
  }
}

void CTreeNodeContainer::OnWidthChanged() {
  const CElement* parent = GetElement()->GetParent();
  if (parent == nullptr) return;
  Client()->SetWidth(parent->GetWidth() - TREE_EXPANDER_WIDTH);
  body_->SetWidth(Client()->GetWidth());
}

void CTreeNodeContainer::OnHeightChanged() {
  if (body_ == nullptr) return;
  if (!body_->GetAutoHeight()) {
    Client()->SetHeight(GetElement()->GetHeight() - 2 * frame.paddingY);
    body_->SetHeight(Client()->GetHeight());
    return;
  }
  const int32_t content = treeLayout_->ContentHeight();
  if (content == lastContentHeight_) return;
  lastContentHeight_ = content;
  const int32_t height = content == -1 ? 0 : content;
  Client()->SetHeight(height);
  body_->SetHeight(height);
}

}  // namespace gui::widgets
