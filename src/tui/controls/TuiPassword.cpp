// The PASSWORD question's control and its change dialogue.

#include <algorithm>
#include <string_view>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/EngineMessageRecord.h"
#include "engine/security/HddSecurity.h"
#include "engine/support/HiiString.h"
#include "engine/support/Memory.h"
#include "engine/support/WideString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/save/EngineMessages.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "screens/glue/HddPasswordItems.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/controls/TuiTextQuestions.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayedText = 0x08;
// What Draw answers for a grayed-out control: drawn, but not selectable.
constexpr EFI_STATUS kDrawnGrayed = 3;

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}

size_t Length(const char16_t* text) {
  return text == nullptr ? 0 : std::u16string_view(text).size();
}

TUI_PASSWORD* AsPassword(TUI_OBJECT* object) { return reinterpret_cast<TUI_PASSWORD*>(object); }

void ShowMessage(forms::ENGINE_MESSAGE which, uint8_t type, uint64_t* result = nullptr) {
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(which);
  const uint64_t answer = ShowMessageBox(&message, type);
  if (result != nullptr) *result = answer & 0xFF;
}
void ShowInvalidPassword() { ShowMessage(forms::MSG_INVALID_PASSWORD, MESSAGE_BOX_OK); }

bool IsUpperCasedVariable(uint32_t index) {
  return index == forms::kPasswordVariable || index == forms::kHddSecurityVariable;
}

// The question holds a password: its stored text does not start with a NUL.
bool IsStringControlSet(const TUI_CONTROL& c) {
  const uint64_t maximum = forms::ifr::GetMaximumValue(Opcode(c));
  if (maximum == 0) return false;
  char16_t first = 0;
  forms::GetVariableValue(c.control.variableIndex, forms::ifr::GetVariableOffset(c.control),
                          sizeof(first), &first, false);
  return first != u'\0';
}

// The texts typed during one change; each is wiped when the change ends.
struct ChangeTexts {
  char16_t* current = nullptr;
  char16_t* created = nullptr;
  char16_t* confirmed = nullptr;
  ~ChangeTexts() {
    ClearAndFreeString(&current);
    ClearAndFreeString(&created);
    ClearAndFreeString(&confirmed);
  }
};

void Report(TUI_OBJECT* object, const char16_t* text) {
  TUI_CONTROL& c = *AsControl(object);
  if (object->notify != nullptr && object->notifyCookie != nullptr) {
    auto* record = static_cast<NOTIFY_PASSWORD_RECORD*>(object->notifyCookie);
    record->variableIndex = c.control.variableIndex;
    record->offset = forms::ifr::GetVariableOffset(c.control);
    record->width = static_cast<uint32_t>(forms::ifr::GetMaximumValue(Opcode(c)) * 2);
    record->text = text;
    forms::RememberChangingValue(c.control, text);
    forms::RememberPreviousValue(&c.control);
    const EFI_STATUS stored = object->notify(object->notifyContext, object, record);
    // The text is wiped when the change ends: the shared record keeps no pointer to it.
    record->text = nullptr;
    if (EFI_ERROR(stored)) {
      ShowInvalidPassword();
      c.state = 0;
      return;
    }
  }
  RefreshHddSecurityPage();
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) {
    forms::CallQuestionCallback(c.control, c.control.questionId, 0, EFI_BROWSER_ACTION_CHANGING);
    // The callback may have rebuilt the page, this control with it.
    if (FindControlOnCurrentPage(static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::PASSWORD),
                                 c.control.hiiHandle, c.control.questionId) == nullptr)
      return;
  }
  c.state = 0;
}

// Current password, new password, confirmation; a wrong or mismatched entry is reported and
// changes nothing, Esc anywhere ends the change quietly.
EFI_STATUS ChangePassword(TUI_OBJECT* object) {
  TUI_CONTROL* c = AsControl(object);
  ChangeTexts texts;
  const uint32_t variable = c->control.variableIndex;
  const bool hddItem = screens::CheckHddPasswordItem(c->control, nullptr, false) == EFI_SUCCESS;
  const bool isSet = !hddItem && IsStringControlSet(*c);
  if (hddItem || isSet) {
    if (PromptPasswordText(c, strings::STR_TEXT_ENTER_CURRENT_PASSWORD, &texts.current) !=
        EFI_SUCCESS)
      return EFI_SUCCESS;
    const bool accepted =
        hddItem ? screens::CheckHddPasswordItem(c->control, texts.current, true) == EFI_SUCCESS
                : VerifyCurrentPassword(*c, texts.current);
    if (!accepted) {
      ShowInvalidPassword();
      return EFI_SUCCESS;
    }
  }
  const uint64_t minimum = forms::ifr::GetMinimumValue(Opcode(*c));
  const uint64_t maximum = forms::ifr::GetMaximumValue(Opcode(*c));
  bool clearing = false;
  while (true) {
    if (PromptPasswordText(c, strings::STR_TEXT_CREATE_NEW_PASSWORD, &texts.created) != EFI_SUCCESS)
      return EFI_SUCCESS;
    if (IsUpperCasedVariable(variable)) ConvertToUpperCase(texts.created, Length(texts.created));
    if (variable == forms::kHddSecurityVariable || !isSet || Length(texts.created) != 0) break;
    uint64_t answer = 1;
    ShowMessage(forms::MSG_CLEAR_OLD_PASSWORD, MESSAGE_BOX_YES_NO, &answer);
    if (answer == 0) {
      clearing = true;
      break;
    }
  }
  const size_t length = Length(texts.created);
  if (!clearing) {
    if (variable != forms::kHddSecurityVariable && length != 0 &&
        (length < minimum || length > maximum)) {
      ShowMessage(forms::MSG_INVALID_INPUT_RANGE, MESSAGE_BOX_OK);
      return EFI_SUCCESS;
    }
    if (length != 0 || variable == forms::kHddSecurityVariable) {
      if (PromptPasswordText(c, strings::STR_TEXT_CONFIRM_NEW_PASSWORD, &texts.confirmed) !=
          EFI_SUCCESS)
        return EFI_SUCCESS;
      if (IsUpperCasedVariable(variable))
        ConvertToUpperCase(texts.confirmed, Length(texts.confirmed));
    }
    if (texts.confirmed == nullptr ||
        std::u16string_view(texts.confirmed) != std::u16string_view(texts.created)) {
      ShowInvalidPassword();
      return EFI_SUCCESS;
    }
  }
  Report(object, clearing ? u"" : texts.created);
  return EFI_SUCCESS;
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_PASSWORD* password = AsPassword(object);
  TUI_CONTROL& c = password->control;
  ControlColourOutputs colours{};
  colours[4] = &password->focusedColourB;
  colours[5] = &password->focusedColourA;
  colours[6] = &c.colourB;
  colours[7] = &c.colourA;
  GetControlColours(colours, GetTextColourScheme);
  c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  return EFI_SUCCESS;
}

// The prompt only: the password itself is never shown.
EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_PASSWORD* password = AsPassword(object);
  const TUI_CONTROL& c = password->control;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  const bool grayed = state == forms::CONDITION_GRAYOUT;
  PoolPtr<char16_t> prompt(
      HiiGetString(c.control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(c)), nullptr));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint8_t colourA = grayed ? kGrayedText : c.colourA;
  const uint8_t attribute =
      c.focused != 0 ? password->focusedColourA | password->focusedColourB : colourA | c.colourB;
  if (c.height < 2) {
    if (TextColumnsOf(prompt.get()) > c.width)
      prompt.get()[GetCharsFittingWidth(prompt.get(), c.width)] = 0;
    DrawString(c.column, c.row, prompt.get(), attribute);
  } else {
    DrawTextLines(c.column, c.row, c.width, c.height, prompt.get(), attribute);
  }
  MarkRowsDirty(c.row, c.row);
  return grayed ? kDrawnGrayed : EFI_SUCCESS;
}

bool InsideControl(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  return pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
         pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  const TUI_CONTROL& c = *AsControl(object);
  bool enter = false;
  if (event->actionType == INPUT_ACTION_KEY) {
    enter = MapKeyToAction(event->action.key, MapKeyByTable) == KEYCODE_ENTER;
  } else if (event->actionType == INPUT_ACTION_POINTER) {
    enter = MapPointerToAction(&event->action.pointer, MapPointerByKind) == KEYCODE_ENTER &&
            InsideControl(c, event->action.pointer);
  }
  return enter ? ChangePassword(object) : EFI_UNSUPPORTED;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height) {
  PoolPtr<char16_t> prompt(HiiGetString(control->control.hiiHandle,
                                        forms::ifr::GetPromptStringId(Opcode(*control)), nullptr));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint64_t width = frame != nullptr ? AsFrame(frame)->layout.width : control->width + 2u;
  *height = WrappedLineCount(prompt.get(), width > 2 ? width - 2 : 1);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_TEXT_QUESTION_METHODS TUI_PASSWORD_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiPasswordCreate,
                    .Destroy = TuiControlDestroy,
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

EFI_STATUS TuiPasswordCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_PASSWORD),
                            &TUI_PASSWORD_METHODS_TABLE.control.object);
}
