#include "tui/TuiInputEvent.h"

#include "engine/input/KeyCodeInput.h"
#include "engine/text/TimerEvent.h"
#include "platform/Pool.h"

const TUI_INPUT_EVENT_METHODS TUI_INPUT_EVENT_METHODS_TABLE = {
    .Create = TuiInputEventCreate,
    .Destroy = TuiInputEventDestroy,
    .GetAction = TuiInputEventGetAction,
    .ClearAction = TuiInputEventClearAction,
};

namespace {

void EFIAPI CountTick(EFI_EVENT, void* context) {
  auto* event = static_cast<TUI_INPUT_EVENT*>(context);
  event->tickCount = event->tickCount + 1;
}

}  // namespace

EFI_STATUS TuiInputEventCreate(TUI_INPUT_EVENT** event) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  if (*event == nullptr) {
    *event = static_cast<TUI_INPUT_EVENT*>(platform::AllocatePoolChecked(sizeof(TUI_INPUT_EVENT)));
    if (*event == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  (*event)->methods = &TUI_INPUT_EVENT_METHODS_TABLE;
  CreateTimerEvent(&(*event)->timer, CountTick, *event, TimerPeriodic, kInputTickPeriod,
                   TPL_CALLBACK);
  return EFI_SUCCESS;
}

EFI_STATUS TuiInputEventDestroy(TUI_INPUT_EVENT* event, uint8_t freeRecord) {
  if (event == nullptr) return EFI_SUCCESS;
  CloseEventAndClear(&event->timer);
  if (freeRecord != 0) platform::FreePoolMemory(event);
  return EFI_SUCCESS;
}

EFI_STATUS TuiInputEventGetAction(TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_NONE) return EFI_SUCCESS;
  uint32_t ticks = event->tickCount;
  if (ticks != 0) {
    event->tickCount = 0;
    event->action = {};
    event->action.ticks = ticks;
    event->actionType = INPUT_ACTION_TICK;
    return EFI_SUCCESS;
  }
  KEY_CODE_RECORD key{};
  if (EFI_ERROR(ReadKeyTimed(&key))) return EFI_UNSUPPORTED;
  event->action = {};
  event->action.key = key;
  event->actionType = INPUT_ACTION_KEY;
  return EFI_SUCCESS;
}

EFI_STATUS TuiInputEventClearAction(TUI_INPUT_EVENT* event) {
  event->actionType = INPUT_ACTION_NONE;
  event->action = {};
  return EFI_SUCCESS;
}
