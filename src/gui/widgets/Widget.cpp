#include "gui/widgets/Widget.h"

#include "engine/input/KeyCodeProtocol.h"
#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/PointerSprite.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/FocusedElement.h"
#include "platform/Firmware.h"

namespace gui::widgets {
namespace {

// Navigation keys become messages to the containers above; other keys are not the base's.
struct KEY_MESSAGE {
  uint64_t key;
  uint32_t message;
};
constexpr KEY_MESSAGE kKeyMessages[] = {
    {KEYCODE_LEFT, MSG_NAV_LEFT},       {KEYCODE_RIGHT, MSG_NAV_RIGHT},
    {KEYCODE_UP, MSG_NAV_UP},           {KEYCODE_DOWN, MSG_NAV_DOWN},
    {KEYCODE_PAGE_UP, MSG_NAV_PAGE_UP}, {KEYCODE_PAGE_DOWN, MSG_NAV_PAGE_DOWN},
    {KEYCODE_TAB, MSG_NAV_TAB},         {KEYCODE_HOME, MSG_NAV_HOME},
    {KEYCODE_END, MSG_NAV_END},
};

}  // namespace

CWidget::CWidget(CElement* parent) : CFramedController(parent) {
  frame.paddingX = 0;
  frame.paddingY = 0;
  frame.fillColor = 0;
  frame.borderColor = 0;
  frame.cornerRadius = 0;
  frame.shadowSize = 3;
  moveAnimation_.SetTarget(this, 0);
  CElement* element = GetElement();
  if (CElement* client = Client()) {
    client->SetAlignMarginX(0);
    client->SetAlignMarginY(0);
  }
  FitClient();
  element->SetReceivesPointer(true);
  element->SetDrawFill(false);
  element->SetDrawBorder(false);
  element->SetDrawGlow(false);
}

// The bound data goes by its own kind; the animation leaves the manager as it is destroyed.
CWidget::~CWidget() { FreeBoundData(bound_, dataKind_); }

// A detached widget animates nothing: the element it would move may be gone.
void CWidget::SetElement(CElement* element) {
  if (element == nullptr) {
    moveAnimation_.Stop();
    animatedElement_ = nullptr;
  }
  CFramedController::SetElement(element);
}

bool CWidget::OnKey(uint64_t code) {
  CElement* element = GetElement();
  for (const KEY_MESSAGE& row : kKeyMessages) {
    if (row.key != code) continue;
    if (element != nullptr) element->SendToAncestor(row.message);
    return true;
  }
  return false;
}

// The nearest ancestor with a controller hears it; the notice carries only its code.
void CWidget::NotifyAncestor(uint32_t code) {
  if (CElement* element = GetElement()) element->SendToAncestor(code);
}

void CWidget::OnFocusIn() {
  focused = 1;
  SetFocusedElement(GetElement());
  NotifyAncestor(NOTIFY_FOCUS_IN);
}

void CWidget::OnFocusOut() {
  focused = 0;
  NotifyAncestor(NOTIFY_FOCUS_OUT);
}

// The pointer reports every move over the widget; only the first one is an entry.
void CWidget::OnPointerOver(int32_t, int32_t, uint32_t, CElement*) {
  if (hovered == 1) return;
  hovered = 1;
  NotifyAncestor(NOTIFY_HOVER_ENTER);
  const CElement* element = GetElement();
  if (HasOwner() && element != nullptr && element->GetFocusable())
    ShowPointerImage(POINTER_IMAGE_HAND);
}

void CWidget::OnPointerLeave(int32_t, int32_t, uint32_t, CElement*) {
  hovered = 0;
  NotifyAncestor(NOTIFY_HOVER_LEAVE);
  const CElement* element = GetElement();
  if (HasOwner() && element != nullptr && element->GetFocusable())
    ShowPointerImage(POINTER_IMAGE_ARROW);
}

void CWidget::OnMessage(uint32_t code, uint64_t, uint64_t) {
  if (code == MSG_SCROLL_TO_FOCUS || code == NOTIFY_FOCUS_IN || code == NOTIFY_FOCUS_OUT)
    NotifyAncestor(code);
}

void CWidget::OnHighlightChanged() {
  const CElement* element = GetElement();
  highlighted = element != nullptr && element->GetHighlighted() ? 1 : 0;
}

void CWidget::SetText(ValueBuffer text) { text_ = std::move(text); }

void CWidget::SetState(int32_t state) {
  state_ = state;
  CElement* element = GetElement();
  if (element == nullptr) return;
  element->SetVisible(state != WIDGET_STATE_HIDDEN);
  element->SetEnabled(state == WIDGET_STATE_NORMAL);
}

void CWidget::BindData(BOUND_DATA* record) {
  if (record == bound_) return;
  FreeBoundData(bound_, dataKind_);
  bound_ = record;
}

void CWidget::SetFocusable(bool on) {
  if (CElement* element = GetElement()) element->SetFocusable(on);
}

void CWidget::RefreshFocus() {
  CElement* element = GetElement();
  if (element != nullptr && element->GetFocusable())
    CApplication::Instance().AddFocusTarget(element, state_ == WIDGET_STATE_NORMAL);
}

char16_t CWidget::GetLastKeyChar() const { return CApplication::Instance().keyRecord.UnicodeChar; }

uint16_t CWidget::GetLastKeyScanCode() const { return CApplication::Instance().keyRecord.ScanCode; }

const KEY_CODE_RECORD* CWidget::GetKeyRecord(bool needKeyCode) const {
  if (needKeyCode && platform::LocateProtocol<KEY_CODE_PROTOCOL>(KEY_CODE_PROTOCOL_GUID) == nullptr)
    return nullptr;
  return &CApplication::Instance().keyRecord;
}

// Focus-list requests go to every key listener there is; the focus dispatcher is one.
bool CWidget::FindFocusTarget(int32_t direction, CElement** found) {
  bool any = false;
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr && listener->FindFocusTarget(direction, found)) any = true;
  return any;
}

void CWidget::UpdateFocusTargets(CElement** elements, uint32_t count) {
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr) listener->UpdateFocusTargets(elements, count);
}

void CWidget::InsertFocusTargets(CElement* after, CElement** elements, uint32_t count) {
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr) listener->InsertFocusTargets(after, elements, count);
}

void CWidget::RemoveFocusTargets(CElement* element, CElement** elements, uint32_t count) {
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr) listener->RemoveFocusTargets(element, elements, count);
}

void CWidget::Report(int32_t eventCode, int32_t* arguments) {
  if (!HasOwner()) return;
  int32_t code = eventCode;
  int32_t none = 0;
  callback_(userData_, &code, arguments != nullptr ? arguments : &none);
}

}  // namespace gui::widgets
