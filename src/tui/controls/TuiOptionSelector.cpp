#include "tui/controls/TuiOptionSelector.h"

#include <algorithm>
#include <string>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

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

// The options as the form has them now; OUT_OF_RESOURCES when the array cannot be built.
EFI_STATUS ReadOptions(TUI_OPTION_SELECTOR* s) {
  const std::vector<forms::OneOfOption> options = forms::CollectOneOfOptions(s->control.control);
  platform::FreePoolMemory(s->options);
  s->options = nullptr;
  s->optionCount = 0;
  if (options.empty()) return EFI_SUCCESS;
  s->options = platform::MakePoolArray<OPTION_ENTRY>(options.size()).release();
  if (s->options == nullptr) return EFI_OUT_OF_RESOURCES;
  for (const forms::OneOfOption& o : options) s->options[s->optionCount++] = {o.text, o.value};
  return EFI_SUCCESS;
}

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

bool IsOrderVariable(const TUI_CONTROL& c) {
  return std::find(std::begin(kOrderVariables), std::end(kOrderVariables),
                   c.control.variableIndex) != std::end(kOrderVariables);
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  TUI_CONTROL& c = s->control;
  s->prompt = forms::ifr::GetPromptStringId(Opcode(c));
  if (EFI_STATUS read = ReadOptions(s); EFI_ERROR(read)) return read;
  s->refreshCountdown = RefreshInterval(c);
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) {
    s->interactive = 1;
    s->questionId = c.control.questionId;
  }
  s->valueColumn = ValueColumn();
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
    text.reset(HiiGetString(s.control.control.hiiHandle, s.options[s.selected].text, nullptr));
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
  TUI_CONTROL& c = s->control;
  uint8_t prompt = c.focused != 0 ? s->focusedPromptColour : s->promptColour;
  uint8_t value = s->valueColour;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (state == forms::CONDITION_GRAYOUT) prompt = value = kGrayed;
  const EFI_STATUS status = ReadOptions(s);
  if (EFI_ERROR(status)) return status;
  SyncSelectedOption(s);
  PoolPtr<char16_t> text(HiiGetString(c.control.hiiHandle, s->prompt, nullptr));
  if (text == nullptr) text.reset(DuplicateString(u" "));
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint64_t room = s->valueColumn > c.column ? s->valueColumn - c.column : 1;
  if (c.height < 2) {
    if (TextColumnsOf(text.get()) > room) text.get()[GetCharsFittingWidth(text.get(), room)] = 0;
    DrawString(c.column, c.row, text.get(), prompt | c.colourB);
  } else {
    DrawTextLines(c.column, c.row, room, c.height, text.get(), prompt | c.colourB);
  }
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

void CommitOption(TUI_OBJECT* object) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  if (s->selected >= s->optionCount || object->notify == nullptr || object->notifyCookie == nullptr)
    return;
  uint64_t value = s->options[s->selected].value;
  auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
  record->variableIndex = s->control.control.variableIndex;
  record->offset = forms::ifr::GetVariableOffset(s->control.control);
  record->width = Width(s->control);
  record->data = &value;
  object->notify(object->notifyContext, object, record);
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  TUI_CONTROL& c = s->control;
  if (event->actionType == INPUT_ACTION_TICK) {
    if (RefreshInterval(c) == 0 || s->refreshCountdown == 0) return EFI_UNSUPPORTED;
    --s->refreshCountdown;
    if (s->refreshCountdown != 0) return EFI_UNSUPPORTED;
    s->refreshCountdown = RefreshInterval(c);
    return EFI_SUCCESS;  // the page draws the value again, read afresh
  }
  if ((c.control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0 || c.focused == 0)
    return EFI_UNSUPPORTED;
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  const uint64_t action = MapKeyToAction(event->action.key, MapKeyByTable);
  if (action != KEYCODE_PLUS && action != KEYCODE_MINUS) return EFI_UNSUPPORTED;
  if (IsOrderVariable(c) || s->optionCount == 0) return EFI_UNSUPPORTED;
  if (action == KEYCODE_PLUS) {
    s->selected = static_cast<uint16_t>(s->selected + 1 >= s->optionCount ? 0 : s->selected + 1);
  } else {
    s->selected = static_cast<uint16_t>(s->selected == 0 ? s->optionCount - 1 : s->selected - 1);
  }
  CommitOption(object);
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

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_OPTION_SELECTOR* s = AsSelector(AsControl(object));
  platform::FreePoolMemory(s->options);
  s->options = nullptr;
  s->optionCount = 0;
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_OPTION_SELECTOR_METHODS TUI_OPTION_SELECTOR_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiOptionSelectorCreate,
                    .Destroy = Destroy,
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
