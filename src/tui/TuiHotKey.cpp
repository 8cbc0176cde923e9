#include "tui/TuiHotKey.h"

#include "engine/support/ShiftState.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"

namespace {

TUI_HOT_KEY* AsHotKey(TUI_OBJECT* object) { return reinterpret_cast<TUI_HOT_KEY*>(object); }

EFI_STATUS Init(TUI_OBJECT* object, void* initRecord) {
  const auto* row = static_cast<const TUI_HOT_KEY_ROW*>(initRecord);
  TUI_HOT_KEY* hotKey = AsHotKey(object);
  hotKey->scanCode = static_cast<uint16_t>(row->key);
  hotKey->character = static_cast<char16_t>(row->key >> 16);
  hotKey->wantedShiftState = static_cast<uint32_t>(row->key >> 32);
  hotKey->flag = static_cast<uint32_t>(row->flag);
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_HOT_KEY* hotKey = AsHotKey(object);
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  const KEY_CODE_RECORD& key = event->action.key;
  if (key.ScanCode != hotKey->scanCode || key.UnicodeChar != hotKey->character ||
      !MatchShiftState(key.KeyShiftState, hotKey->wantedShiftState)) {
    return EFI_UNSUPPORTED;
  }
  if (object->notify != nullptr)
    object->notify(object->notifyContext, object, object->notifyCookie);
  event->methods->ClearAction(event);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_OBJECT_METHODS TUI_HOT_KEY_METHODS = {
    .Create = TuiHotKeyCreate,
    .Destroy = TuiObjectDestroy,
    .Init = Init,
    .Draw = TuiReturnSuccess<TUI_OBJECT*>,
    .HandleInput = HandleInput,
    .SetNotify = TuiObjectSetNotify,
};

EFI_STATUS TuiHotKeyCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_HOT_KEY), TuiObjectCreate, &TUI_HOT_KEY_METHODS);
}
