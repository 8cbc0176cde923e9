#include "tui/controls/TuiOptionSelector.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyPriorities.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/ControlRefresh.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiListPopup.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayed = 0x08;
// The engine's order variables step their entries through their own routine.
constexpr uint32_t kOrderVariables[] = {7, 8, 23};

TUI_OPTION_SELECTOR* AsSelector(TUI_CONTROL* c) {
  return reinterpret_cast<TUI_OPTION_SELECTOR*>(c);
}
const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(c.control.ifrOpcode);
}
uint16_t Width(const TUI_CONTROL& c) {
  return std::min<uint16_t>(forms::ifr::GetQuestionWidth(Opcode(c)), sizeof(uint64_t));
}
uint64_t Masked(uint64_t value, uint16_t width) {
  return width >= 8 ? value : value & ((uint64_t{1} << (width * 8u)) - 1);
}
uint8_t RefreshInterval(const TUI_CONTROL& c) {
  return static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

EFI_STATUS ReadOptions(TUI_OPTION_SELECTOR* s) { return ReadSelectorOptions(s); }

int32_t FindOption(const TUI_OPTION_SELECTOR& s, uint64_t value, uint16_t width) {
  for (uint16_t i = 0; i < s.optionCount; ++i)
    if (Masked(s.options[i].value, width) == Masked(value, width)) return i;
  return -1;
}

bool ReadValue(const TUI_CONTROL& c, bool defaults, uint64_t* value) {
  *value = 0;
  const uint16_t width = Width(c);
  if (width == 0) return false;
  return !EFI_ERROR(forms::GetVariableValue(
      c.control.variableIndex, forms::ifr::GetVariableOffset(c.control), width, value, defaults));
}

bool WriteValue(const TUI_CONTROL& c, uint64_t value) {
  return !EFI_ERROR(forms::SetVariableValue(
      c.control.variableIndex, forms::ifr::GetVariableOffset(c.control), Width(c), &value));
}

bool InsideControl(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  return pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
         pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
}

bool IsOrderVariable(const TUI_CONTROL& c) {
  return std::find(std::begin(kOrderVariables), std::end(kOrderVariables),
                   c.control.variableIndex) != std::end(kOrderVariables);
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  TUI_CONTROL& c = s->control;
  s->optionsHandle = c.control.hiiHandle;
  s->prompt = forms::ifr::GetPromptStringId(Opcode(c));
  if (EFI_STATUS read = ReadOptions(s); EFI_ERROR(read)) return read;
  s->refreshCountdown = RefreshInterval(c);
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) {
    s->interactive = 1;
    s->questionId = c.control.questionId;
  }
  s->valueColumn = ValueColumn();
  s->listPopup = nullptr;
  s->popupClosed = 0;
  ControlColourOutputs colours{};
  colours[0] = &c.colourB;
  colours[1] = &c.colourA;
  colours[4] = &s->focusedValueColourB;
  colours[5] = &s->focusedValueColourA;
  colours[7] = &s->valueColour;
  colours[9] = &s->focusedPromptColour;
  colours[10] = &s->promptColour;
  GetControlColours(colours, GetTextColourScheme);
  return EFI_SUCCESS;
}

// "[text]", cut with "..." to `room` columns when wider.
PoolPtr<char16_t> Bracketed(const TUI_OPTION_SELECTOR& s, int64_t room) {
  PoolPtr<char16_t> text;
  if (s.selected < s.optionCount)
    text.reset(HiiGetString(s.optionsHandle, s.options[s.selected].text, nullptr));
  if (text == nullptr) text.reset(DuplicateString(u""));
  if (text == nullptr) return nullptr;
  const size_t length = std::char_traits<char16_t>::length(text.get());
  PoolPtr<char16_t> line = platform::MakePoolArray<char16_t>(length + 6);
  if (line == nullptr) return nullptr;
  if (room > 4 && static_cast<int64_t>(TextColumnsOf(text.get())) > room - 4) {
    text.get()[GetCharsFittingWidth(text.get(), static_cast<uint64_t>(room - 7))] = u'\0';
    FormatString(line.get(), length + 6, u"[%s...]", text.get());
  } else {
    FormatString(line.get(), length + 6, u"[%s]", text.get());
  }
  return line;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  if (DrawOpenPopup(s)) return EFI_SUCCESS;
  TUI_CONTROL& c = s->control;
  uint8_t prompt = c.focused != 0 ? s->focusedPromptColour : s->promptColour;
  uint8_t value = s->valueColour;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (state == forms::CONDITION_GRAYOUT) prompt = value = kGrayed;
  const EFI_STATUS status = ReadOptions(s);
  if (EFI_ERROR(status)) return status;
  SyncSelectedOption(s);
  if (EFI_STATUS drawn = DrawSelectorPrompt(s, prompt); EFI_ERROR(drawn)) return drawn;
  const int64_t t = int64_t{c.column} + c.width - s->valueColumn;
  PoolPtr<char16_t> line = Bracketed(*s, t);
  if (line == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint64_t at = uint64_t{c.column} + s->valueColumn;
  const uint8_t attribute =
      c.focused != 0 ? static_cast<uint8_t>(s->focusedValueColourA | s->focusedValueColourB)
                     : static_cast<uint8_t>(value | c.colourB);
  DrawString(at, c.row, line.get(), attribute);
  for (uint64_t x = TextColumnsOf(line.get()); x + s->valueColumn < c.width; ++x)
    DrawString(at + x, c.row, u" ", c.colourB | value);
  MarkRowsDirty(c.row, uint64_t{c.row} + c.height);
  return status;
}

// Stores the selected option and asks the driver of an interactive question. The callback may
// rebuild the page: *object then names this control's new object, or null when it is gone.
void CommitOption(TUI_OBJECT** object) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(*object));
  if (s->selected >= s->optionCount) return;
  uint64_t value = s->options[s->selected].value;
  if ((*object)->notifyCookie != nullptr) {
    auto* record = static_cast<NOTIFY_VALUE_RECORD*>((*object)->notifyCookie);
    record->variableIndex = s->control.control.variableIndex;
    record->offset = forms::ifr::GetVariableOffset(s->control.control);
    record->width = Width(s->control);
    record->data = &value;
  }
  forms::RememberPreviousValue(&s->control.control);
  if ((*object)->notify != nullptr)
    (*object)->notify((*object)->notifyContext, *object, (*object)->notifyCookie);
  if (s->interactive == 0) return;
  const forms::SETUP_CONTROL_RECORD record = s->control.control;
  forms::CallQuestionCallback(record, s->questionId, 0, EFI_BROWSER_ACTION_CHANGING);
  TUI_CONTROL* found =
      FindControlOnCurrentPage(static_cast<uint16_t>(record.kind & forms::kControlKindMask),
                               record.hiiHandle, s->questionId);
  *object = found != nullptr ? &found->object : nullptr;
}

// The slot's entry of a boot or driver order, and the entry the move towards `up` takes its
// place from: the cache turns the slot's new value into a whole new order.
bool AdjacentOrderEntry(const TUI_CONTROL& c, bool up, uint16_t* value) {
  const bool boot = c.control.variableIndex == forms::kBootOrderVariable;
  const uint16_t marker = boot ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker;
  const size_t entries = boot ? gBootOptions.size() : gDriverOptions.size();
  if (c.control.variableIndex >= forms::VariableCount()) return false;
  UINTN size = 0;
  PoolPtr<uint8_t> order(forms::GetCachedVariable(c.control.variableIndex, &size));
  if (!order) return false;
  const size_t slots = std::min<size_t>(entries, size / sizeof(uint16_t));
  const size_t slot = forms::ifr::GetVariableOffset(c.control) / sizeof(uint16_t);
  if (slot >= slots) return false;
  const auto at = [&](size_t i) {
    uint16_t v = 0;
    std::memcpy(&v, order.get() + i * sizeof(uint16_t), sizeof(v));
    return v;
  };
  const uint16_t own = at(slot);
  if (own == marker) {
    *value = marker;
  } else if (up) {
    *value = slot == 0 ? own : at(slot - 1);
  } else {
    *value = slot + 1 < slots && at(slot + 1) != marker ? at(slot + 1) : own;
  }
  return true;
}

void MoveOrderEntry(TUI_OBJECT* object, bool up) {
  const TUI_CONTROL& c = *AsControl(object);
  uint16_t value = 0;
  const bool found = c.control.variableIndex == forms::kLegacyDevOrderVariable
                         ? GetAdjacentBbsEntry(c.control, up, &value)
                         : AdjacentOrderEntry(c, up, &value);
  if (!found || object->notify == nullptr || object->notifyCookie == nullptr) return;
  auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
  record->variableIndex = c.control.variableIndex;
  record->offset = forms::ifr::GetVariableOffset(c.control);
  record->width = sizeof(value);
  record->data = &value;
  object->notify(object->notifyContext, object, record);
}

EFI_STATUS OnOptionPopupClosed(void* context, TUI_OBJECT*, void* cookie) {
  auto* s = static_cast<TUI_OPTION_SELECTOR*>(context);
  s->popupClosed = 1;
  if (cookie != nullptr) ListPopupChoiceMade() = 1;
  return EFI_SUCCESS;
}

void ClosePopup(TUI_OPTION_SELECTOR* s) {
  s->listPopup->methods->Destroy(s->listPopup, 1);
  s->listPopup = nullptr;
  s->popupClosed = 0;
  s->control.state = 0;
}

EFI_STATUS OpenPopup(TUI_OPTION_SELECTOR* s) {
  TUI_OBJECT* popup = nullptr;
  if (EFI_ERROR(TuiListPopupCreate(&popup))) return EFI_SUCCESS;
  s->listPopup = popup;
  s->control.state = 1;
  forms::SETUP_CONTROL_RECORD record = s->control.control;
  if (EFI_ERROR(popup->methods->Init(popup, &record))) {
    ClosePopup(s);
    return EFI_SUCCESS;
  }
  TUI_LIST_POPUP& list = *AsListPopup(popup);
  const uint64_t room = TextColumns() > 5 ? TextColumns() - 5 : 1;
  if (list.popup.control.width > room) list.popup.control.width = static_cast<uint16_t>(room);
  list.selection = s->selected < list.count ? s->selected : 0;
  popup->methods->SetNotify(popup, s, OnOptionPopupClosed, nullptr);
  popup->methods->Draw(popup);
  return EFI_SUCCESS;
}

EFI_STATUS HandlePopupInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  TUI_OBJECT* popup = s->listPopup;
  const EFI_STATUS status = popup->methods->HandleInput(popup, event);
  if (s->popupClosed == 0) return status;
  const uint16_t chosen = AsListPopup(popup)->selection;
  // The flag goes before the commit: a callback that rebuilds the page must not leave it set
  // for the next list popup, where Esc would then store the highlighted option.
  const bool choiceMade = ListPopupChoiceMade() != 0;
  ListPopupChoiceMade() = 0;
  ClosePopup(s);
  if (choiceMade && chosen != s->selected && chosen < s->optionCount) {
    s->selected = chosen;
    TUI_OBJECT* self = object;
    CommitOption(&self);
  }
  return status;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  TUI_CONTROL& c = s->control;
  if (event->actionType == INPUT_ACTION_TICK) {
    if (s->listPopup != nullptr || RefreshInterval(c) == 0 || s->refreshCountdown == 0 ||
        HasOpenControlPopup(CurrentPageObject()))
      return EFI_UNSUPPORTED;
    --s->refreshCountdown;
    if (s->refreshCountdown != 0) return EFI_UNSUPPORTED;
    s->refreshCountdown = RefreshInterval(c);
    return forms::RefreshControlValue(c.control);  // the page draws the value again
  }
  if ((c.control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0 || c.focused == 0)
    return EFI_UNSUPPORTED;
  if (s->listPopup != nullptr) return HandlePopupInput(object, event);
  uint64_t action = KEYCODE_NONE;
  if (event->actionType == INPUT_ACTION_KEY) {
    action = MapKeyToAction(event->action.key, MapKeyByTable);
  } else if (event->actionType == INPUT_ACTION_POINTER && InsideControl(c, event->action.pointer)) {
    action = MapPointerToAction(&event->action.pointer, MapPointerByKind);
  } else {
    return EFI_UNSUPPORTED;
  }
  switch (action) {
    case KEYCODE_ENTER:
      return OpenPopup(s);
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  const bool plus = action == KEYCODE_PLUS;
  if (IsOrderVariable(c)) {
    MoveOrderEntry(object, plus);
    return EFI_SUCCESS;
  }
  // A question without options has nothing to step to.
  if (s->optionCount == 0) return EFI_SUCCESS;
  if (plus) {
    s->selected = static_cast<uint16_t>(s->selected + 1 >= s->optionCount ? 0 : s->selected + 1);
  } else {
    s->selected = static_cast<uint16_t>(s->selected == 0 ? s->optionCount - 1 : s->selected - 1);
  }
  TUI_OBJECT* self = object;
  CommitOption(&self);
  return EFI_SUCCESS;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frameObject, uint16_t* height) {
  TUI_OPTION_SELECTOR* s = AsSelector(control);
  ReadOptions(s);
  uint64_t stored = 0;
  if (ReadValue(*control, false, &stored)) {
    const int32_t found = FindOption(*s, stored, Width(*control));
    if (found >= 0) s->selected = static_cast<uint16_t>(found);
  }
  PoolPtr<char16_t> prompt(HiiGetString(control->control.hiiHandle, s->prompt, nullptr));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  const TUI_FRAME* frame = frameObject != nullptr ? AsFrame(frameObject) : nullptr;
  const int64_t frameWidth = frame != nullptr ? frame->layout.width : control->width;
  const int64_t left = frame != nullptr ? frame->layout.left : 0;
  const int64_t valueRoom = frameWidth - s->valueColumn - ControlIndent() - 2;
  const int64_t promptRoom = int64_t{s->valueColumn} - left - ControlIndent();
  PoolPtr<char16_t> value = Bracketed(*s, valueRoom);
  const uint16_t valueLines =
      WrappedLineCount(value.get(), valueRoom > 0 ? static_cast<uint64_t>(valueRoom) : 1);
  const uint16_t promptLines =
      WrappedLineCount(prompt.get(), promptRoom > 0 ? static_cast<uint64_t>(promptRoom) : 1);
  *height = std::max(valueLines, promptLines);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_OPTION_SELECTOR_METHODS TUI_OPTION_SELECTOR_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiOptionSelectorCreate,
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

EFI_STATUS TuiOptionSelectorDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  if (s->listPopup != nullptr) {
    s->listPopup->methods->Destroy(s->listPopup, 1);
    s->listPopup = nullptr;
  }
  platform::FreePoolMemory(s->options);
  s->options = nullptr;
  s->optionCount = 0;
  return TuiControlDestroy(object, freeRecord);
}

EFI_STATUS TuiOptionSelectorInit(TUI_OBJECT* object, void* record) { return Init(object, record); }

uint8_t& ListPopupChoiceMade() {
  static uint8_t made = 0;
  return made;
}

EFI_STATUS ReadSelectorOptions(TUI_OPTION_SELECTOR* s) {
  const std::vector<forms::OneOfOption> options =
      forms::GetControlOptions(s->control.control, &s->optionsHandle);
  platform::FreePoolMemory(s->options);
  s->options = nullptr;
  s->optionCount = 0;
  if (options.empty()) return EFI_SUCCESS;
  s->options = platform::MakePoolArray<OPTION_ENTRY>(options.size()).release();
  if (s->options == nullptr) return EFI_OUT_OF_RESOURCES;
  for (const forms::OneOfOption& o : options) s->options[s->optionCount++] = {o.text, o.value};
  return EFI_SUCCESS;
}

bool DrawOpenPopup(TUI_OPTION_SELECTOR* s) {
  if (s->listPopup == nullptr) return false;
  s->listPopup->methods->Draw(s->listPopup);
  return true;
}

EFI_STATUS DrawSelectorPrompt(TUI_OPTION_SELECTOR* s, uint8_t colour) {
  const TUI_CONTROL& c = s->control;
  PoolPtr<char16_t> text(HiiGetString(c.control.hiiHandle, s->prompt, nullptr));
  if (text == nullptr) text.reset(DuplicateString(u" "));
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint64_t room = s->valueColumn > c.column ? s->valueColumn - c.column : 1;
  if (c.height < 2) {
    if (TextColumnsOf(text.get()) > room) text.get()[GetCharsFittingWidth(text.get(), room)] = 0;
    DrawString(c.column, c.row, text.get(), colour | c.colourB);
  } else {
    DrawTextLines(c.column, c.row, room, c.height, text.get(), colour | c.colourB);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuiOptionSelectorCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_OPTION_SELECTOR),
                            &TUI_OPTION_SELECTOR_METHODS_TABLE.control.object);
}

void SyncSelectedOption(TUI_OPTION_SELECTOR* s) {
  s->selected = 0;
  const TUI_CONTROL& c = s->control;
  const uint16_t width = Width(c);
  uint64_t stored = 0;
  if (!ReadValue(c, false, &stored)) return;
  if (const int32_t found = FindOption(*s, stored, width); found >= 0) {
    s->selected = static_cast<uint16_t>(found);
    return;
  }
  if (s->optionCount == 0 || c.control.variableIndex == 7 || c.control.variableIndex == 23) return;
  uint64_t fallback = 0;
  if (c.control.recordValueWidth != 0 && ReadValue(c, true, &fallback)) {
    if (const int32_t found = FindOption(*s, fallback, width);
        found >= 0 && WriteValue(c, s->options[found].value)) {
      s->selected = static_cast<uint16_t>(found);
      return;
    }
  }
  uint16_t smallest = 0;
  for (uint16_t i = 1; i < s->optionCount; ++i)
    if (Masked(s->options[i].value, width) < Masked(s->options[smallest].value, width))
      smallest = i;
  s->selected = smallest;
  WriteValue(c, s->options[smallest].value);
}
