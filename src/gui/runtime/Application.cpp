#include "gui/runtime/Application.h"

#include <cstring>

#include "engine/hooks/HookDispatch.h"
#include "gui/runtime/TimeBase.h"
#include "gui/runtime/UpdateQueue.h"
#include "platform/Firmware.h"

namespace gui {

uint8_t gModalSinglePass = 0;
uint8_t gPageSwitchPending = 0;

namespace {

constexpr uint16_t kScanUp = 1;
constexpr uint16_t kScanDown = 2;
// A release this far from the press is never a click: it ends a capture quietly.
constexpr int32_t kCancelPressPoint = 100;

bool IsNoKey(const KEY_CODE_RECORD& key) {
  return (key.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.ScanCode == 0 &&
         key.UnicodeChar == 0;
}

}  // namespace

CApplication& CApplication::Instance() {
  static CApplication* application = new CApplication();
  return *application;
}

void CApplication::Reset() {
  quit = modalExit = 0;
  modalDepth = 0;
  keyRecord = {};
  layoutPending = paintPending = animationPending = 0;
  pointerX = pointerY = 0;
  leftDown = middleDown = rightDown = 0;
  keyListeners = {};
  pointerListeners = {};
  tickers = {};
  handlers = {};
  pointerState = {};
  pointerDevice = nullptr;
  defaultKeyMap = nullptr;
  movePointerSprite = nullptr;
  pressPoint = nullptr;
  showDeferredPage = nullptr;
  drainPackages = nullptr;
  EFI_HANDLE console = platform::SystemTable().ConsoleInHandle;
  keyCode_ = platform::HandleProtocol<KEY_CODE_PROTOCOL>(console, KEY_CODE_PROTOCOL_GUID);
  textInputEx_ = keyCode_ != nullptr ? nullptr
                                     : platform::HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(
                                           console, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID);
}

// What the main loop and a modal loop both do on every pass: the three pending events, the
// keyboard, the pointer and the tickers.
void CApplication::CommonPass() {
  if (layoutPending != 0) {
    layoutPending = 0;
    DispatchEvent(APP_EVENT_LAYOUT);
  }
  if (paintPending != 0) {
    paintPending = 0;
    DispatchEvent(APP_EVENT_PAINT);
  }
  if (animationPending != 0) {
    animationPending = 0;
    DispatchEvent(APP_EVENT_ANIMATE);
  }
  PollKeyboard();
  PollPointer();
  RunTickers();
}

void CApplication::Run() {
  quit = 0;
  do {
    CommonPass();
    if (gPageSwitchPending != 0) {
      if (showDeferredPage) showDeferredPage();
      gPageSwitchPending = 0;
    }
    if (drainPackages) drainPackages();
    CUpdateQueue::Instance().Flush();
    if (pointerDevice != nullptr) pointerDevice->Refresh();
  } while (quit == 0);
}

// A request to leave ends only the innermost loop: the flag an enclosing dialog's loop had is
// put back when an inner one returns, so closing an inner box does not close the outer one.
void CApplication::RunModal() {
  const uint8_t outer = modalExit;
  modalExit = 0;
  ++modalDepth;
  do {
    CommonPass();
    CUpdateQueue::Instance().Flush();
    if (gModalSinglePass == 1) modalExit = 1;
  } while (modalExit == 0);
  --modalDepth;
  modalExit = outer;
}

int32_t CApplication::AddEventHandler(IAppEventHandler* handler, uint32_t type, uint32_t argument) {
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i].handler != nullptr) continue;
    handlers[i] = {handler, type, argument};
    return static_cast<int32_t>(i);
  }
  return -1;
}

void CApplication::DispatchEvent(uint32_t type) {
  for (const HandlerRow& row : handlers)
    if (row.handler != nullptr && row.type == type) row.handler->OnAppEvent(type, row.argument);
}

void CApplication::AddFocusTarget(CElement* element, bool enabled) {
  for (IKeyListener* listener : keyListeners)
    if (listener != nullptr) listener->AddFocusTarget(element, enabled);
}

void CApplication::FocusFirst() {
  for (IKeyListener* listener : keyListeners)
    if (listener != nullptr) listener->FocusFirst();
}

void CApplication::ClearFocus() {
  for (IKeyListener* listener : keyListeners)
    if (listener != nullptr) listener->Clear();
}

void CApplication::SetFocus(CElement* element) {
  for (IKeyListener* listener : keyListeners)
    if (listener != nullptr) listener->SetFocus(element);
}

void CApplication::ClearPointerHover() {
  for (IPointerListener* listener : pointerListeners)
    if (listener != nullptr) listener->ClearHover();
}

// Ends any press without a click: each release comes far from the press point.
void CApplication::CancelPointerCapture() {
  const PressPoint remembered = pressPoint != nullptr ? *pressPoint : PressPoint{};
  auto farPress = [this] {
    if (pressPoint != nullptr) *pressPoint = {kCancelPressPoint, kCancelPressPoint};
  };
  farPress();
  if (pointerListeners[0] != nullptr) pointerListeners[0]->OnLeftUp(0, 0, 0);
  for (size_t i = 1; i < pointerListeners.size(); ++i) {
    if (pointerListeners[i] == nullptr) continue;
    farPress();
    pointerListeners[i]->OnLeftUp(0, 0, 0);
    pointerListeners[i] = nullptr;
  }
  if (pressPoint != nullptr) *pressPoint = remembered;
}

int32_t CApplication::PollKeyboard() {
  if (keyCode_ != nullptr) {
    if (EFI_ERROR(keyCode_->ReadKeyCode(keyCode_, &keyRecord)) || IsNoKey(keyRecord)) return -1;
    // Only the first key of a burst counts; the rest is read and dropped.
    KEY_CODE_RECORD dropped{};
    while (!EFI_ERROR(keyCode_->ReadKeyCode(keyCode_, &dropped)) && !IsNoKey(dropped)) {
    }
  } else {
    if (textInputEx_ == nullptr ||
        EFI_ERROR(textInputEx_->ReadKeyStrokeEx(textInputEx_, &keyData_)))
      return -1;
    static_assert(sizeof(EFI_KEY_DATA) == 12 && sizeof(KEY_CODE_RECORD) >= 12);
    std::memcpy(&keyRecord, &keyData_, sizeof(EFI_KEY_DATA));
  }
  DispatchKey();
  return 0;
}

void CApplication::DispatchKey() {
  const uint64_t keyCode = MapKeyToAction(keyRecord, defaultKeyMap);
  for (IKeyListener* listener : keyListeners)
    if (listener != nullptr) listener->OnKey(keyCode);
}

template <typename F>
void CApplication::ToPointerListeners(F call) {
  for (IPointerListener* listener : pointerListeners)
    if (listener != nullptr) call(*listener);
}

int32_t CApplication::PollPointer() {
  if (pointerDevice == nullptr || EFI_ERROR(pointerDevice->Read(&pointerState))) return -1;
  if (pointerState.wheelUp != 0 || pointerState.wheelDown != 0) {
    // The wheel acts as Up and Down, whatever modifiers the last key had.
    keyRecord.ScanCode = pointerState.wheelUp != 0 ? kScanUp : kScanDown;
    keyRecord.UnicodeChar = 0;
    keyRecord.KeyShiftState = 0;
    keyRecord.KeyToggleState = 0;
    DispatchKey();
    return 0;
  }
  pointerX = pointerState.x;
  pointerY = pointerState.y;
  if (pointerState.left != 0) {
    HandleLeftButton();
  } else if (pointerState.right != 0) {
    HandleRightButton();
  } else if (pointerState.middle != 0) {
    HandleMiddleButton();
  } else {
    HandleNoButton();
  }
  if (movePointerSprite) movePointerSprite(pointerX, pointerY);
  return 0;
}

void CApplication::HandleLeftButton() {
  const uint32_t x = pointerX, y = pointerY;
  if (leftDown != 0) {
    ToPointerListeners([&](IPointerListener& l) { l.OnPointerMove(x, y, 0); });
  } else {
    ToPointerListeners([&](IPointerListener& l) { l.OnLeftDown(x, y, 0); });
  }
  if (rightDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnRightUp(x, y, 0); });
  leftDown = 1;
  rightDown = middleDown = 0;
}

void CApplication::HandleRightButton() {
  const uint32_t x = pointerX, y = pointerY;
  if (rightDown != 0) {
    ToPointerListeners([&](IPointerListener& l) { l.OnPointerMove(x, y, 0); });
  } else {
    ToPointerListeners([&](IPointerListener& l) { l.OnRightDown(x, y, 0); });
  }
  if (leftDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnLeftUp(x, y, 0); });
  rightDown = 1;
  leftDown = middleDown = 0;
}

void CApplication::HandleMiddleButton() {
  const uint32_t x = pointerX, y = pointerY;
  ToPointerListeners([&](IPointerListener& l) { l.OnMiddleButton(x, y, 0); });
  if (rightDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnRightUp(x, y, 0); });
  if (leftDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnLeftUp(x, y, 0); });
  middleDown = 1;
  leftDown = rightDown = 0;
}

void CApplication::HandleNoButton() {
  const uint32_t x = pointerX, y = pointerY;
  if (leftDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnLeftUp(x, y, 0); });
  if (rightDown != 0) ToPointerListeners([&](IPointerListener& l) { l.OnRightUp(x, y, 0); });
  ToPointerListeners([&](IPointerListener& l) { l.OnPointerMove(x, y, 0); });
  leftDown = rightDown = middleDown = 0;
}

void CApplication::RunTickers() {
  const auto now = static_cast<int64_t>(NowMilliseconds());
  for (TickerRow& row : tickers) {
    if (row.ticker == nullptr || row.interval <= 0) continue;
    const auto elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(row.last));
    if (elapsed < row.interval) continue;
    const int32_t runs = elapsed / row.interval;
    for (int32_t i = 0; i < runs; ++i)
      if (row.ticker != nullptr) row.ticker->Tick();  // a tick may free its own row
    row.last += static_cast<int64_t>(runs) * row.interval;
  }
}

}  // namespace gui
