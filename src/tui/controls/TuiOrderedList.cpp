#include "tui/controls/TuiOrderedList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiListPopup.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TextFrameLayout.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayed = 0x08;
constexpr uint8_t kOpcodeOrderedList = 0x23;
constexpr size_t kMaxContainersOffset = 13;

uint8_t gOrderedListDragArmed = 0;

TUI_OPTION_SELECTOR* AsSelector(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_OPTION_SELECTOR*>(object);
}
const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}
uint8_t MaxContainers(const TUI_CONTROL& c) {
  const uint8_t* op = Opcode(c);
  if (op == nullptr || op[0] != kOpcodeOrderedList || (op[1] & 0x7F) <= kMaxContainersOffset)
    return 0;
  return op[kMaxContainersOffset];
}
uint8_t ValueSize(const TUI_CONTROL& c) {
  const std::optional<forms::OptionValueType> type = forms::GetOptionValueType(c.control);
  return type ? type->size : 1;
}
uint64_t Masked(uint64_t value, uint8_t size) {
  return size >= 8 ? value : value & ((uint64_t{1} << (size * 8u)) - 1);
}
bool IsPositionalOrder(const TUI_CONTROL& c) {
  return c.control.variableIndex == forms::kBootOrderVariable ||
         c.control.variableIndex == forms::kLegacyDevOrderVariable;
}

bool InsideControl(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  return pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
         pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiOptionSelectorInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_CONTROL& c = *AsControl(object);
  c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_OPTION_SELECTOR* s = AsSelector(object);
  if (DrawOpenPopup(s)) return EFI_SUCCESS;
  TUI_CONTROL& c = s->control;
  uint8_t prompt = c.focused != 0 ? s->focusedPromptColour : s->promptColour;
  uint8_t value = s->valueColour;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (state == forms::CONDITION_GRAYOUT) prompt = value = kGrayed;
  const EFI_STATUS status = ReadSelectorOptions(s);
  if (EFI_ERROR(status)) return status;
  SortOptionsByStoredOrder(s);
  if (EFI_STATUS drawn = DrawSelectorPrompt(s, prompt); EFI_ERROR(drawn)) return drawn;
  const int64_t room = int64_t{c.width} - s->valueColumn - 2;
  const uint8_t attribute =
      c.focused != 0 ? static_cast<uint8_t>(s->focusedValueColourA | s->focusedValueColourB)
                     : static_cast<uint8_t>(value | c.colourB);
  for (uint16_t i = 0; i < s->optionCount; ++i) {
    PoolPtr<char16_t> text(HiiGetString(s->optionsHandle, s->options[i].text, nullptr));
    std::u16string line(text != nullptr ? text.get() : u"");
    if (room > 4 && static_cast<int64_t>(TextColumnsOf(line.c_str())) > room) {
      line.resize(GetCharsFittingWidth(line.c_str(), static_cast<uint64_t>(room - 4)));
      line += u"...";
    }
    line.insert(line.begin(), u'[');
    line += u']';
    DrawString(uint64_t{c.column} + s->valueColumn, uint64_t{c.row} + i, line.c_str(), attribute);
  }
  MarkRowsDirty(c.row, uint64_t{c.row} + (s->optionCount != 0 ? s->optionCount - 1u : 0u));
  return status;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frameObject, uint16_t* height) {
  TUI_OPTION_SELECTOR* s = AsSelector(&control->object);
  ReadSelectorOptions(s);
  PoolPtr<char16_t> prompt(HiiGetString(control->control.hiiHandle, s->prompt, nullptr));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  const TUI_FRAME* frame = frameObject != nullptr ? AsFrame(frameObject) : nullptr;
  const int64_t left = frame != nullptr ? frame->layout.left : 0;
  const int64_t room = int64_t{s->valueColumn} - left - ControlIndent();
  const uint16_t lines = WrappedLineCount(prompt.get(), room > 0 ? static_cast<uint64_t>(room) : 1);
  *height = std::max<uint16_t>({lines, s->optionCount, 1});
  return EFI_SUCCESS;
}

// The popup's entries follow the options' display order.
void SyncPopupEntries(TUI_OPTION_SELECTOR* s) {
  if (s->listPopup == nullptr) return;
  TUI_LIST_POPUP& list = *AsListPopup(s->listPopup);
  for (uint16_t i = 0; i < list.count && i < s->optionCount && list.optionIds != nullptr; ++i)
    list.optionIds[i] = s->options[i].text;
}

EFI_STATUS OnPopupClosed(void* context, TUI_OBJECT*, void* cookie) {
  auto* s = static_cast<TUI_OPTION_SELECTOR*>(context);
  s->popupClosed = 1;
  if (cookie != nullptr) s->selected = *static_cast<const uint16_t*>(cookie);
  return EFI_SUCCESS;
}

void ClosePopup(TUI_OPTION_SELECTOR* s) {
  s->listPopup->methods->Destroy(s->listPopup, 1);
  s->listPopup = nullptr;
  s->popupClosed = 0;
  s->control.state = 0;
}

void OpenPopup(TUI_OPTION_SELECTOR* s) {
  TUI_OBJECT* popup = nullptr;
  if (EFI_ERROR(TuiListPopupCreate(&popup))) return;
  s->listPopup = popup;
  s->control.state = 1;
  forms::SETUP_CONTROL_RECORD record = s->control.control;
  if (EFI_ERROR(popup->methods->Init(popup, &record))) {
    ClosePopup(s);
    return;
  }
  SyncPopupEntries(s);
  TUI_LIST_POPUP& list = *AsListPopup(popup);
  uint64_t widest = 0;
  for (uint16_t i = 0; i < s->optionCount; ++i) {
    PoolPtr<char16_t> text(HiiGetString(s->optionsHandle, s->options[i].text, nullptr));
    widest = std::max(widest, TextColumnsOf(text != nullptr ? text.get() : u""));
  }
  list.popup.control.width =
      static_cast<uint16_t>(std::max<uint64_t>(list.popup.control.width, widest + 5));
  if (s->selected >= s->optionCount) s->selected = 0;
  list.selection = s->selected;
  popup->methods->SetNotify(popup, s, OnPopupClosed, nullptr);
  popup->methods->Draw(popup);
}

// The pointer drags the highlighted entry: a press on it arms the drag, moving below or above
// it then moves the entry.
uint64_t DragAction(TUI_OPTION_SELECTOR* s, TUI_INPUT_EVENT* event, uint64_t action) {
  const TUI_LIST_POPUP& list = *AsListPopup(s->listPopup);
  const TUI_CONTROL& box = list.popup.control;
  const POINTER_ACTION_RECORD& pointer = event->action.pointer;
  const bool inside = pointer.Row + 1 >= box.row && pointer.Row <= uint32_t{box.row} + box.height &&
                      pointer.Column >= box.column &&
                      pointer.Column < uint32_t{box.column} + box.width;
  if (!inside || action == KEYCODE_ENTER) return action;
  if (action != KEYCODE_POINTER_KIND_6) {
    gOrderedListDragArmed = 0;
    return action;
  }
  const uint32_t grabRow = box.row + 1u + s->selected - list.firstShown;
  if (gOrderedListDragArmed == 0) {
    if (pointer.Row == grabRow) gOrderedListDragArmed = 1;
    return action;
  }
  if (pointer.Row > grabRow) return KEYCODE_MINUS;
  if (pointer.Row < grabRow) return KEYCODE_PLUS;
  return action;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_OPTION_SELECTOR* s = AsSelector(object);
  TUI_CONTROL& c = s->control;
  // A tick refreshes the value as the option selector does.
  if (event->actionType == INPUT_ACTION_TICK)
    return TUI_OPTION_SELECTOR_METHODS_TABLE.control.object.HandleInput(object, event);
  if ((c.control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0 || c.focused == 0)
    return EFI_UNSUPPORTED;
  uint64_t action = KEYCODE_NONE;
  if (event->actionType == INPUT_ACTION_POINTER) {
    if (s->listPopup != nullptr || InsideControl(c, event->action.pointer))
      action = MapPointerToAction(&event->action.pointer, MapPointerByKind);
  } else if (event->actionType == INPUT_ACTION_KEY) {
    action = MapKeyToAction(event->action.key, MapKeyByTable);
  }
  if (s->listPopup == nullptr) {
    if (action != KEYCODE_ENTER) return EFI_UNSUPPORTED;
    OpenPopup(s);
    return EFI_SUCCESS;
  }
  if (event->actionType == INPUT_ACTION_POINTER) action = DragAction(s, event, action);
  if (action == KEYCODE_PLUS || action == KEYCODE_MINUS) {
    // The list reorders; the popup itself would take '+' and '-' as nothing.
    MoveOrderItem(s, action == KEYCODE_PLUS);
    return EFI_SUCCESS;
  }
  TUI_OBJECT* popup = s->listPopup;
  const EFI_STATUS status = popup->methods->HandleInput(popup, event);
  if (s->listPopup != nullptr && s->popupClosed == 0) s->selected = AsListPopup(popup)->selection;
  if (s->popupClosed != 0) {
    ClosePopup(s);
    CommitOrder(s);
  }
  return status;
}

}  // namespace

void SortOptionsByStoredOrder(TUI_OPTION_SELECTOR* s) {
  const TUI_CONTROL& c = s->control;
  const uint8_t size = ValueSize(c);
  const uint8_t containers = MaxContainers(c);
  if (containers == 0 || s->optionCount < 2) return;
  std::vector<uint8_t> stored(size_t{containers} * size, 0);
  if (EFI_ERROR(forms::GetVariableValue(c.control.variableIndex,
                                        forms::ifr::GetVariableOffset(c.control), stored.size(),
                                        stored.data(), false)))
    return;
  // Only as many elements as the variable holds: never past its maximum containers.
  const uint16_t positions = std::min<uint16_t>(s->optionCount - 1, containers);
  for (uint16_t p = 0; p < positions; ++p) {
    uint64_t element = 0;
    std::memcpy(&element, stored.data() + size_t{p} * size, size);
    for (uint16_t i = p; i < s->optionCount; ++i) {
      if (Masked(s->options[i].value, size) != element) continue;
      std::swap(s->options[p], s->options[i]);
      break;
    }
  }
}

EFI_STATUS MoveOrderItem(TUI_OPTION_SELECTOR* s, bool up) {
  const uint16_t at = s->selected;
  if (s->optionCount == 0 || at >= s->optionCount || (up && at == 0) ||
      (!up && at + 1 >= s->optionCount))
    return EFI_NOT_FOUND;
  const uint16_t other = static_cast<uint16_t>(up ? at - 1 : at + 1);
  std::swap(s->options[at], s->options[other]);
  s->selected = other;
  if (s->listPopup != nullptr) {
    SyncPopupEntries(s);
    AsListPopup(s->listPopup)->selection = other;
    s->listPopup->methods->Draw(s->listPopup);
  }
  return EFI_SUCCESS;
}

void CommitOrder(TUI_OPTION_SELECTOR* s) {
  TUI_OBJECT* object = &s->control.object;
  const TUI_CONTROL& c = s->control;
  const uint8_t size = ValueSize(c);
  const bool positional = IsPositionalOrder(c);
  const size_t element = positional ? sizeof(uint16_t) : size;
  const size_t width =
      positional ? size_t{s->optionCount} * sizeof(uint16_t)
                 : std::max<size_t>(size_t{MaxContainers(c)} * size, size_t{s->optionCount} * size);
  std::vector<uint8_t> data(width, 0);
  for (uint16_t i = 0; i < s->optionCount && (i + 1u) * element <= width; ++i)
    std::memcpy(data.data() + i * element, &s->options[i].value, element);
  if (object->notifyCookie != nullptr) {
    auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
    record->variableIndex = c.control.variableIndex;
    record->offset = forms::ifr::GetVariableOffset(c.control);
    record->width = static_cast<uint32_t>(positional ? width : size_t{MaxContainers(c)} * size);
    record->data = data.data();
  }
  forms::gOrderedListItemCount.Get() = s->optionCount;
  forms::RememberPreviousValue(&c.control);
  if (object->notify != nullptr)
    object->notify(object->notifyContext, object, object->notifyCookie);
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0)
    forms::CallQuestionCallback(c.control, c.control.questionId, 0, EFI_BROWSER_ACTION_CHANGING);
}

const TUI_OPTION_SELECTOR_METHODS TUI_ORDERED_LIST_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiOrderedListCreate,
                    .Destroy = TuiOptionSelectorDestroy,
                    .Init = Init,
                    .Draw = Draw,
                    .HandleInput = HandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiLineSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = GetHeight,
};

EFI_STATUS TuiOrderedListCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_ORDERED_LIST),
                            &TUI_ORDERED_LIST_METHODS_TABLE.control.object);
}
