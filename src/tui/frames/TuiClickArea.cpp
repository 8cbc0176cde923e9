/*
 * Tests pointer actions against an inclusive rectangle and calls the object's notify function on a
 * hit. Init takes only the rectangle and flag from its row; the handler has to be attached through
 * SetNotify.
 */
#include "tui/frames/TuiClickArea.h"

#include "forms/cache/PageInfo.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/frames/TuiScreen.h"

namespace {

TUI_CLICK_AREA* AsClickArea(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_CLICK_AREA*>(object);
}

EFI_STATUS Init(TUI_OBJECT* object, void* initRecord) {
  const auto* row = static_cast<const TUI_CLICK_AREA_ROW*>(initRecord);
  TUI_CLICK_AREA* area = AsClickArea(object);
  area->left = row->left;
  area->top = row->top;
  area->right = row->right;
  area->bottom = row->bottom;
  area->flag = static_cast<uint32_t>(row->flag);
  return EFI_SUCCESS;
}

// Unsupported means the action was not for this area and stays in the event for others to try.
EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_POINTER) return EFI_UNSUPPORTED;
  TUI_PAGE* page = CurrentPageObject();
  if (page == nullptr || forms::IsPageModal(page->header.pageId)) return EFI_UNSUPPORTED;
  const TUI_CLICK_AREA* area = AsClickArea(object);
  const POINTER_ACTION_RECORD& pointer = event->action.pointer;
  // Both edges count: an area from column 2 to 4 takes columns 2, 3 and 4.
  if (pointer.Column < area->left || pointer.Column > area->right || pointer.Row < area->top ||
      pointer.Row > area->bottom) {
    return EFI_UNSUPPORTED;
  }
  // The handler runs before the action is cleared because it reads the pointer position from the
  // same event. A hit is consumed even with no handler attached.
  if (object->notify != nullptr)
    object->notify(object->notifyContext, object, object->notifyCookie);
  event->methods->ClearAction(event);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_OBJECT_METHODS TUI_CLICK_AREA_METHODS = {
    .Create = TuiClickAreaCreate,
    .Destroy = TuiObjectDestroy,
    .Init = Init,
    .Draw = TuiReturnSuccess<TUI_OBJECT*>,
    .HandleInput = HandleInput,
    .SetNotify = TuiObjectSetNotify,
};

EFI_STATUS TuiClickAreaCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_CLICK_AREA), TuiObjectCreate, &TUI_CLICK_AREA_METHODS);
}
