// The STRING question's control: the prompt at the left, the text at a fixed offset beside it,
// edited in a popup within the question's length limits.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/EngineMessageRecord.h"
#include "engine/support/HiiString.h"
#include "engine/support/Memory.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/ControlRefresh.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/save/EngineMessages.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/controls/TuiTextQuestions.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayedText = 0x08;
constexpr EFI_STATUS kDrawnGrayed = 3;
constexpr uint16_t kValueOffset = 24;

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}
size_t Length(const char16_t* text) {
  return text == nullptr ? 0 : std::u16string_view(text).size();
}
uint8_t RefreshInterval(const TUI_CONTROL& c) {
  return static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

TUI_STRING* AsString(TUI_OBJECT* object) { return reinterpret_cast<TUI_STRING*>(object); }

uint16_t MaximumCharacters(const TUI_CONTROL& c) {
  return static_cast<uint16_t>(std::min<uint64_t>(forms::ifr::GetMaximumValue(Opcode(c)), 0x7FFF));
}
uint16_t StorageWidth(const TUI_CONTROL& c) { return forms::ifr::GetQuestionWidth(Opcode(c)); }

// The value as the cache holds it, into the control's buffer; the buffer always ends in a NUL.
void ReadValue(TUI_STRING& s) {
  const TUI_CONTROL& c = s.control;
  const uint16_t characters = MaximumCharacters(c);
  if (s.value == nullptr) return;
  std::fill_n(s.value, size_t{characters} + 1, u'\0');
  const uint16_t bytes = std::min<uint16_t>(StorageWidth(c), characters * sizeof(char16_t));
  forms::GetVariableValue(c.control.variableIndex, forms::ifr::GetVariableOffset(c.control), bytes,
                          s.value, false);
  s.value[characters] = u'\0';
}

// Writes `text` back as the value, at most the question's characters.
void PutBack(TUI_STRING& s, const char16_t* text, uint16_t length) {
  const uint16_t characters = MaximumCharacters(s.control);
  std::fill_n(s.value, size_t{characters} + 1, u'\0');
  std::copy_n(text, std::min<size_t>(Length(text), characters), s.value);
  s.valueLength = length;
}

void ShowOutOfRange() {
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(forms::MSG_INVALID_INPUT_RANGE);
  ShowMessageBox(&message, MESSAGE_BOX_OK);
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_STRING* s = AsString(object);
  TUI_CONTROL& c = s->control;
  ControlColourOutputs colours{};
  colours[4] = &s->focusedColourB;
  colours[5] = &s->focusedColourA;
  colours[6] = &c.colourB;
  colours[7] = &c.colourA;
  colours[9] = &s->focusedPromptColour;
  colours[10] = &s->promptColour;
  GetControlColours(colours, GetTextColourScheme);
  c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  s->valueOffset = kValueOffset;
  if (s->valueLength == 0) s->valueLength = StorageWidth(c) / sizeof(char16_t);
  s->refreshCountdown = RefreshInterval(c);
  platform::FreePoolMemory(s->value);
  auto buffer = platform::MakePoolArray<char16_t>(size_t{MaximumCharacters(c)} + 1);
  if (!buffer) return EFI_OUT_OF_RESOURCES;
  s->value = buffer.release();
  ReadValue(*s);
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_STRING* s = AsString(object);
  const TUI_CONTROL& c = s->control;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  const bool grayed = state == forms::CONDITION_GRAYOUT;
  uint8_t promptColour = c.focused != 0 ? s->focusedPromptColour : s->promptColour;
  if (grayed) promptColour = kGrayedText;
  ReadValue(*s);
  const bool empty = s->value == nullptr || s->value[0] == u'\0';
  const uint64_t promptRoom = s->valueOffset;
  PoolPtr<char16_t> prompt(
      HiiGetString(c.control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(c)), nullptr));
  if (prompt != nullptr) {
    const uint8_t attribute = c.focused != 0 && empty
                                  ? static_cast<uint8_t>(s->focusedColourA | s->focusedColourB)
                                  : static_cast<uint8_t>(promptColour | c.colourB);
    if (c.height < 2) {
      if (TextColumnsOf(prompt.get()) > promptRoom)
        prompt.get()[GetCharsFittingWidth(prompt.get(), promptRoom)] = 0;
      DrawString(c.column, c.row, prompt.get(), attribute);
    } else {
      DrawTextLines(c.column, c.row, promptRoom, c.height, prompt.get(), attribute);
    }
  }
  if (!empty && c.width > s->valueOffset) {
    const uint64_t room = c.width - s->valueOffset;
    const uint8_t attribute = c.focused != 0
                                  ? static_cast<uint8_t>(s->focusedColourA | s->focusedColourB)
                                  : static_cast<uint8_t>(promptColour | c.colourB);
    std::u16string_view value(s->value);
    if (c.height < 2) {
      std::u16string line(value);
      if (TextColumnsOf(line.c_str()) > room && room > 3) {
        line.resize(GetCharsFittingWidth(line.c_str(), room - 3));
        line += u"...";
      }
      DrawString(uint64_t{c.column} + s->valueOffset, c.row, line.c_str(), attribute);
    } else {
      DrawTextLines(uint64_t{c.column} + s->valueOffset, c.row, room, c.height, s->value,
                    attribute);
    }
  }
  MarkRowsDirty(c.row, c.row);
  return grayed ? kDrawnGrayed : EFI_SUCCESS;
}

bool InsideControl(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  return pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
         pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
}

EFI_STATUS Edit(TUI_OBJECT* object) {
  TUI_STRING* s = AsString(object);
  TUI_CONTROL& c = s->control;
  ReadValue(*s);
  PoolPtr<char16_t> backup(DuplicateString(s->value));
  if (!backup) return EFI_OUT_OF_RESOURCES;
  const uint16_t oldLength = s->valueLength;
  char16_t* text = DuplicateString(s->value);
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  if (PromptStringText(&c, forms::ifr::GetPromptStringId(Opcode(c)), &text) != EFI_SUCCESS) {
    platform::FreePoolMemory(text);
    return EFI_SUCCESS;
  }
  PoolPtr<char16_t> entered(text);
  const auto length = static_cast<uint16_t>(Length(entered.get()));
  if (length < forms::ifr::GetMinimumValue(Opcode(c)) ||
      length > forms::ifr::GetMaximumValue(Opcode(c))) {
    PutBack(*s, backup.get(), oldLength);
    ShowOutOfRange();
    return EFI_ABORTED;
  }
  PutBack(*s, entered.get(), length);
  if (object->notify != nullptr && object->notifyCookie != nullptr) {
    auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
    record->variableIndex = c.control.variableIndex;
    record->offset = forms::ifr::GetVariableOffset(c.control);
    record->width = StorageWidth(c);
    record->data = s->value;
    forms::RememberPreviousValue(&c.control);
    object->notify(object->notifyContext, object, record);
  }
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) == 0) return EFI_SUCCESS;
  const EFI_STATUS status =
      forms::CallQuestionCallback(c.control, c.control.questionId, 0, EFI_BROWSER_ACTION_CHANGING);
  TUI_CONTROL* found =
      FindControlOnCurrentPage(static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::STRING),
                               c.control.hiiHandle, c.control.questionId);
  if (found != nullptr && EFI_ERROR(status)) {
    PutBack(*reinterpret_cast<TUI_STRING*>(found), backup.get(), oldLength);
    return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_STRING* s = AsString(object);
  TUI_CONTROL& c = s->control;
  if (event->actionType == INPUT_ACTION_TICK) {
    if (s->refreshCountdown == 0 || HasOpenControlPopup(CurrentPageObject()))
      return EFI_UNSUPPORTED;
    if (--s->refreshCountdown != 0) return EFI_UNSUPPORTED;
    s->refreshCountdown = RefreshInterval(c);
    return forms::RefreshControlValue(c.control);
  }
  if ((c.control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0) return EFI_UNSUPPORTED;
  bool enter = false;
  if (event->actionType == INPUT_ACTION_KEY) {
    enter = MapKeyToAction(event->action.key, MapKeyByTable) == KEYCODE_ENTER;
  } else if (event->actionType == INPUT_ACTION_POINTER) {
    enter = InsideControl(c, event->action.pointer) &&
            MapPointerToAction(&event->action.pointer, MapPointerByKind) == KEYCODE_ENTER;
  }
  return enter ? Edit(object) : EFI_UNSUPPORTED;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frameObject, uint16_t* height) {
  TUI_STRING* s = reinterpret_cast<TUI_STRING*>(control);
  const TUI_FRAME* frame = frameObject != nullptr ? AsFrame(frameObject) : nullptr;
  const int64_t frameWidth = frame != nullptr ? frame->layout.width : control->width;
  const int64_t left = frame != nullptr ? frame->layout.left : 0;
  ReadValue(*s);
  const int64_t valueRoom = frameWidth - s->valueOffset - 4;
  const int64_t promptRoom = int64_t{s->valueOffset} - left - 2;
  PoolPtr<char16_t> prompt(HiiGetString(control->control.hiiHandle,
                                        forms::ifr::GetPromptStringId(Opcode(*control)), nullptr));
  const uint16_t valueLines =
      s->value != nullptr && s->value[0] != u'\0'
          ? WrappedLineCount(s->value, valueRoom > 0 ? static_cast<uint64_t>(valueRoom) : 1)
          : 1;
  const uint16_t promptLines =
      WrappedLineCount(prompt.get(), promptRoom > 0 ? static_cast<uint64_t>(promptRoom) : 1);
  *height = std::max<uint16_t>({valueLines, promptLines, 1});
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_STRING* s = AsString(object);
  platform::FreePoolMemory(s->value);
  s->value = nullptr;
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_TEXT_QUESTION_METHODS TUI_STRING_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiStringCreate,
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

EFI_STATUS TuiStringCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_STRING), &TUI_STRING_METHODS_TABLE.control.object);
}
