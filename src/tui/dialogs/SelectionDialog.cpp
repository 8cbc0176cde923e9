// The selection box of the POST screen services: a list popup over the caller's entries. The
// popup shows the entries of kinds 0 and 1 and keeps the hidden ones (kinds 2 and 3, reached by
// hot key) behind them; every popup entry remembers its index in the caller's array.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/support/ShiftState.h"
#include "engine/text/TextScreen.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiListPopup.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

uint32_t gSelectionNesting = 0;

struct SelectionBox {
  POST_SELECTION_ITEM* caller = nullptr;
  uint16_t count = 0;
  EFI_STRING_ID titleId = 0;
  EFI_STRING_ID helpId = 0;
  forms::SETUP_CONTROL_RECORD control{};
  TUI_OBJECT* popup = nullptr;
  std::vector<uint16_t> origin;  // popup position -> caller's index
  bool closed = false;
  EFI_STATUS result = EFI_SUCCESS;
  uint16_t chosen = 0;
};

TUI_LIST_POPUP& List(SelectionBox& box) { return *AsListPopup(box.popup); }

// The caller's entries, shown ones first, each kind group in the caller's order.
std::vector<POST_SELECTION_ITEM> OrderEntries(SelectionBox& box, uint16_t* hidden) {
  std::vector<POST_SELECTION_ITEM> ordered;
  box.origin.clear();
  for (int pass = 0; pass < 2; ++pass) {
    for (uint16_t i = 0; i < box.count; ++i) {
      if (IsHiddenKind(box.caller[i].kind) != (pass == 1)) continue;
      ordered.push_back(box.caller[i]);
      box.origin.push_back(i);
    }
    if (pass == 0) *hidden = static_cast<uint16_t>(box.count - ordered.size());
  }
  return ordered;
}

EFI_STATUS FillPopup(SelectionBox& box) {
  uint16_t hidden = 0;
  std::vector<POST_SELECTION_ITEM> ordered = OrderEntries(box, &hidden);
  const TUI_LIST_RECORD record{.titleId = box.titleId,
                               .count = box.count,
                               .items = ordered.data(),
                               .helpId = box.helpId,
                               .control = &box.control,
                               .hiddenCount = hidden};
  return MethodsOf<TUI_LIST_POPUP_METHODS>(box.popup).InitWithItems(AsControl(box.popup), &record);
}

uint16_t PositionOf(const SelectionBox& box, uint16_t callerIndex) {
  for (size_t p = 0; p < box.origin.size(); ++p)
    if (box.origin[p] == callerIndex) return static_cast<uint16_t>(p);
  return UINT16_MAX;
}

uint16_t FirstSelectable(const TUI_LIST_POPUP& list) {
  for (uint16_t p = 0; p < VisibleEntries(list); ++p)
    if (IsSelectableEntry(list, p)) return p;
  return 0;
}

bool SameEntry(const POST_SELECTION_ITEM& a, const POST_SELECTION_ITEM& b) {
  return a.labelId == b.labelId && a.kind == b.kind && a.callback == b.callback &&
         a.hotKeyScanCode == b.hotKeyScanCode && a.hotKeyCharacter == b.hotKeyCharacter &&
         a.hotKeyShiftState == b.hotKeyShiftState;
}

void Close(SelectionBox& box, EFI_STATUS result) {
  box.closed = true;
  box.result = result;
  List(box).closed = 1;
}

// Puts the screen under the popup back from the popup's own copy, which it keeps.
void RedrawUnderPopup(const TUI_LIST_POPUP& list) {
  SCREEN_BUFFER* saved = list.savedScreen;
  SCREEN_BUFFER* live = ScreenBuffer();
  if (saved == nullptr || live == nullptr) return;
  std::memcpy(live->Attribute, saved->Attribute, sizeof(live->Attribute));
  std::memcpy(live->Character, saved->Character, sizeof(live->Character));
  MarkRowsDirty(0, TextRows() - 1);
}

// A callback may have changed the caller's entries: the popup follows them.
void FollowCallerEntries(SelectionBox& box) {
  TUI_LIST_POPUP& list = List(box);
  bool same = list.count == box.count;
  for (uint16_t p = 0; same && p < list.count; ++p)
    same = box.origin[p] < box.count && SameEntry(list.items[p], box.caller[box.origin[p]]);
  if (same) return;
  const uint16_t selected = box.origin.empty() ? 0 : box.origin[list.selection];
  if (EFI_ERROR(FillPopup(box))) {
    Close(box, EFI_OUT_OF_RESOURCES);
    return;
  }
  RedrawUnderPopup(list);
  const uint16_t at = PositionOf(box, selected);
  list.selection = at == UINT16_MAX ? FirstSelectable(list) : at;
  const POST_SELECTION_ITEM& entry = list.items[list.selection];
  if (entry.kind == POST_SELECTION_SHOWN_ONLY) {
    list.selection = FirstSelectable(list);
  } else if (IsHiddenKind(entry.kind) && entry.callback == nullptr) {
    box.chosen = box.origin[list.selection];
    Close(box, EFI_SUCCESS);
  }
}

EFI_STATUS Dispatch(void* context, TUI_OBJECT*, void* cookie) {
  SelectionBox& box = *static_cast<SelectionBox*>(context);
  if (cookie == nullptr) return EFI_SUCCESS;  // Esc: the loop decides
  const uint16_t position = *static_cast<uint16_t*>(cookie);
  if (position >= box.origin.size()) return EFI_SUCCESS;
  uint16_t callerIndex = box.origin[position];
  const POST_SELECTION_ITEM entry = List(box).items[position];
  if (entry.callback == nullptr) {
    box.chosen = callerIndex;
    Close(box, EFI_SUCCESS);
    return EFI_SUCCESS;
  }
  entry.callback(entry.callbackContext, box.popup, &callerIndex);
  FollowCallerEntries(box);
  return EFI_SUCCESS;
}

bool HasClosingEntries(const TUI_LIST_POPUP& list) {
  for (uint16_t p = 0; p < list.count; ++p)
    if (list.items[p].kind == POST_SELECTION_HOT_KEY_CLOSES) return true;
  return false;
}

bool IsClosingHotKey(const TUI_LIST_POPUP& list, const KEY_CODE_RECORD& key) {
  for (uint16_t p = 0; p < list.count; ++p) {
    const POST_SELECTION_ITEM& item = list.items[p];
    if (item.kind == POST_SELECTION_HOT_KEY_CLOSES && HasHotKey(item) &&
        item.hotKeyScanCode == key.ScanCode && item.hotKeyCharacter == key.UnicodeChar &&
        MatchShiftState(key.KeyShiftState, item.hotKeyShiftState))
      return true;
  }
  return false;
}

void RunLoop(SelectionBox& box, uint16_t* selection, TUI_INPUT_EVENT* input) {
  bool changed = true;
  while (!box.closed) {
    input->methods->ClearAction(input);
    box.popup->methods->Draw(box.popup);
    FlushScreenBuffer();
    if (std::exchange(changed, false)) platform::Trace("lumo: selection box shown\n");
    if (EFI_ERROR(input->methods->GetAction(input))) continue;
    changed = input->actionType == INPUT_ACTION_KEY;
    TUI_LIST_POPUP& list = List(box);
    *selection = box.origin[list.selection];
    const bool isKey = input->actionType == INPUT_ACTION_KEY;
    const KEY_CODE_RECORD key = input->action.key;
    box.popup->methods->HandleInput(box.popup, input);
    if (box.closed || !isKey) continue;
    // Where closing hot keys exist, they alone end the box unchosen; else Esc does.
    const bool escape =
        MapKeyToAction(key, MapKeyByTable) == KEYCODE_ESCAPE && !HasClosingEntries(List(box));
    if (IsClosingHotKey(List(box), key) || escape) Close(box, EFI_ABORTED);
  }
  if (box.result == EFI_SUCCESS) *selection = box.chosen;
}

void FoldColours(TUI_CONTROL& control) {
  const uint8_t both = control.colourA | control.colourB;
  control.colourA = both & 0x0F;
  control.colourB = both & 0xF0;
}

}  // namespace

EFI_STATUS EFIAPI RunSelectionDialog(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
                                     POST_SELECTION_ITEM* items, uint16_t count,
                                     uint16_t* selection) {
  if (selection == nullptr || items == nullptr) return EFI_INVALID_PARAMETER;
  for (uint16_t i = 0; i < count; ++i)
    if (items[i].labelId == kSelectionNeverShown) items[i].kind = POST_SELECTION_HOT_KEY_CHOICE;
  SelectionBox box;
  box.caller = items;
  box.count = count;
  box.titleId = titleId;
  box.helpId = helpId;
  box.control.hiiHandle = strings != nullptr ? strings : OwnHiiHandle();
  box.control.flags = forms::SETUP_CONTROL_ACTIVE;

  TUI_INPUT_EVENT* input = nullptr;
  if (EFI_ERROR(TuiInputEventCreate(&input))) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = TuiListPopupCreate(&box.popup);
  if (!EFI_ERROR(status)) status = FillPopup(box);
  if (!EFI_ERROR(status) && VisibleEntries(List(box)) == 0) status = EFI_UNSUPPORTED;
  if (!EFI_ERROR(status)) {
    TUI_LIST_POPUP& list = List(box);
    const uint16_t start = *selection < count ? PositionOf(box, *selection) : UINT16_MAX;
    list.selection =
        start != UINT16_MAX && IsSelectableEntry(list, start) ? start : FirstSelectable(list);
    FoldColours(list.popup.control);
    box.popup->methods->SetNotify(box.popup, &box, Dispatch, nullptr);
    ++gSelectionNesting;
    RunLoop(box, selection, input);
    --gSelectionNesting;
    status = box.result;
  }
  if (box.popup != nullptr) box.popup->methods->Destroy(box.popup, 1);
  input->methods->Destroy(input, 1);
  MarkRowsDirty(0, TextRows() - 1);
  FlushScreenBuffer();
  return status;
}
