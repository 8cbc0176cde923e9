#include "gui/widgets/PanelContainer.h"

#include "gui/elements/ChangeListener.h"
#include "gui/elements/Element.h"
#include "gui/widgets/ContainerFocus.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"

namespace gui::widgets {
namespace {

constexpr uint64_t kBodyMoved = 0x12;  // y changed or a render was requested
constexpr uint32_t kIgnoredMessage = 0x9001;
constexpr int32_t kRowFocusLost = 3;

}  // namespace

CPanelContainer::CPanelContainer(CElement* parent) : CWidget(parent) {
  CElement* client = Client();
  client->SetClipChildren(false);
  band_ = new CElement(client);
  body_ = new CElement(client);
  flow_ = new CFlowLayout;
  body_->SetLayout(flow_);
  flow_->Release();  // the body holds it
  OnWidthChanged();
  OnHeightChanged();
  OnYChanged();
}

CPanelContainer::~CPanelContainer() = default;

void CPanelContainer::OnYChanged() {
  if (band_ != nullptr) band_->SetY(Client()->GetY() + 3);
}

void CPanelContainer::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || body_ == nullptr) return;
  const int32_t width = element->GetWidth() - 2 * frame.paddingX;
  Client()->SetWidth(width);
  body_->SetWidth(width);
  band_->SetWidth(width);
}

// With its height sized by the content the panel takes the flow's content height; otherwise the
// body fills the panel.
void CPanelContainer::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || body_ == nullptr) return;
  CElement* client = Client();
  if (element->GetAutoHeight()) {
    const int32_t content = flow_->ContentHeight();
    if (content != lastContentHeight_) {
      lastContentHeight_ = content;
      const int32_t height = content == -1 ? 0 : content;
      client->SetHeight(height);
      body_->SetHeight(height);
    }
  } else {
    client->SetHeight(element->GetHeight() - 2 * frame.paddingY);
    body_->SetHeight(client->GetHeight());
  }
  band_->SetHeight(client->GetHeight() > 5 ? client->GetHeight() - 6 : 0);
}

void CPanelContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id != ATTR_LAYOUT_MODE) continue;
    if (auto mode = a->Int()) layoutMode = *mode;
  }
  flow_->SetStartX(ScaleX(parameters[2]));
  flow_->SetStartY(ScaleY(parameters[3]));
  flow_->SetGapX(ScaleX(parameters[4]));
  flow_->SetGapY(ScaleY(parameters[5]));
  flow_->SetMode(layoutMode);
  flow_->Layout(body_);
  CElement* element = GetElement();
  if (element->GetAutoHeight()) {
    body_->SetAutoHeight(true);
    if (!followsBody_)
      followsBody_ = CChangeListener::Attach(*body_, kBodyMoved, [this] { OnHeightChanged(); });
    OnHeightChanged();
  } else {
    Client()->SetHeight(element->GetHeight());
    body_->SetHeight(element->GetHeight());
  }
}

bool CPanelContainer::ShowFocusedImage(bool on) {
  CElement* element = GetElement();
  const auto& key = imageFileKeys[VISUAL_FOCUSED];
  const IMAGE_SLOT& slot = imageSlots[VISUAL_FOCUSED];
  if (!key && slot.id == 0) return false;
  if (on) {
    if (key) {
      ShowImage(*element, *key, 0);
    } else {
      ShowImage(*element, slot.package, slot.id);
    }
  } else {
    element->SetImageVisible(false);
  }
  return true;
}

void CPanelContainer::SetBand(uint32_t color) {
  band_->SetBackgroundColor(color);
  band_->MarkDirty();
}

// From the child that has the focus round the body's children, once.
void CPanelContainer::Walk(bool backward) {
  MoveFocus(GetElement()->GetActiveChild(), *body_, backward ? WALK_BACKWARD : WALK_FORWARD, true);
}

void CPanelContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  switch (code) {
    case MSG_RELINK_FOCUS_CHAIN:
      if (CElement* parent = element->GetParent(); parent != nullptr && parent->GetLayout()) {
        parent->GetLayout()->LinkFocusChain(parent);
        element->SendToAncestor(code);
      }
      return;
    case MSG_NAV_LEFT:
    case MSG_NAV_RIGHT:
      if (layoutMode == PANEL_PASS_SIDEWAYS) return element->SendToAncestor(code);
      return Walk(code == MSG_NAV_LEFT);
    case MSG_NAV_TAB:
      if (layoutMode != PANEL_TAB_WRAPS) return element->SendToAncestor(code);
      return Walk(false);
    case NOTIFY_FOCUS_IN:
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(code);
      Report(ITEM_EVENT_ROW_FOCUS);
      panelFocused = 1;
      if (!ShowFocusedImage(true) && backgroundColors[VISUAL_FOCUSED] != 0)
        SetBand(backgroundColors[VISUAL_FOCUSED]);
      return;
    case NOTIFY_FOCUS_OUT: {
      element->SendToAncestor(code);
      int32_t lost = kRowFocusLost;
      Report(ITEM_EVENT_ROW_FOCUS, &lost);
      panelFocused = 0;
      ShowFocusedImage(false);
      SetBand(0);
      return;
    }
    case NOTIFY_HOVER_ENTER: {
      panelHovered = 1;
      if (ShowFocusedImage(true)) return;
      const uint32_t hover = backgroundColors[VISUAL_HOVERED];
      const uint32_t color =
          panelFocused == 0 && hover != 0 ? hover : backgroundColors[VISUAL_FOCUSED];
      if (color != 0) SetBand(color);
      return;
    }
    case NOTIFY_HOVER_LEAVE:
      panelHovered = 0;
      if (panelFocused == 0 && !ShowFocusedImage(false)) SetBand(0);
      return;
    case kIgnoredMessage:
      return;
    default:
      element->SendToAncestor(code);
      return;
  }
}

}  // namespace gui::widgets
