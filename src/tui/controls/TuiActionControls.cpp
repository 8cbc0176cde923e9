// The ACTION question, which sends its configuration string and asks its driver on Enter, and
// the RESET_BUTTON statement, which loads one default store into every question of its page.
// Both draw like a label.

#include <algorithm>
#include <cstring>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/defaults/PageDefaults.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

// Replaces colourA when a grayed line is drawn without the focus.
constexpr uint8_t kGrayedText = 0x08;
constexpr uint8_t kOpcodeResetButton = 0x0D;
// A RESET_BUTTON's default store id.
constexpr size_t kResetDefaultIdOffset = 6;

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}
// Reads a little-endian word byte by byte, so the offset need not be aligned: bytes 0x34 0x12 give
// 0x1234.
uint16_t OpcodeWord(const uint8_t* op, size_t offset) {
  return static_cast<uint16_t>(op[offset] | op[offset + 1] << 8);
}
uint8_t OpcodeLength(const uint8_t* op) { return op[1] & 0x7F; }
uint8_t RefreshInterval(const TUI_CONTROL& c) {
  return static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

TUI_ACTION* AsAction(TUI_OBJECT* object) { return reinterpret_cast<TUI_ACTION*>(object); }

// The colours both classes take from the scheme, as a label does.
void TakeLineColours(TUI_CONTROL& c, uint8_t* focusedA, uint8_t* focusedB) {
  // Only outputs 4 to 7 get a destination. The normal pair goes straight into the control, while
  // the focused pair goes to fields of the derived record, so drawing can choose between them
  // without asking the scheme again.
  ControlColourOutputs colours{};
  colours[4] = focusedB;
  colours[5] = focusedA;
  colours[6] = &c.colourB;
  colours[7] = &c.colourA;
  GetControlColours(colours, GetTextColourScheme);
}

// The label's drawing rule over the question's prompt. Without a text the action draws a
// blank line and the reset button nothing.
EFI_STATUS DrawPromptLine(const TUI_CONTROL& c, uint8_t focusedA, uint8_t focusedB,
                          bool blankWhenMissing) {
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  // A state other than normal or grayed draws nothing and is reported as UNSUPPORTED.
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  // Byte 2 of both opcodes is the prompt of their statement header.
  const uint8_t* op = Opcode(c);
  PoolPtr<char16_t> text(HiiGetString(c.control.hiiHandle, OpcodeWord(op, 2), nullptr));
  if (text == nullptr) {
    if (!blankWhenMissing) return EFI_SUCCESS;
    // A single space stands in for the missing prompt, so the code below needs no case of its own;
    // NOT_FOUND is left for when even that cannot be allocated.
    text.reset(DuplicateString(u" "));
    if (text == nullptr) return EFI_NOT_FOUND;
  }
  const uint8_t colourA = state == forms::CONDITION_GRAYOUT ? kGrayedText : c.colourA;
  // Focus comes before graying: a focused line uses the focused pair even when its state is
  // grayed.
  const uint8_t attribute = c.focused != 0 ? focusedA | focusedB : colourA | c.colourB;
  if (c.height < 2) {
    // A one-row control cuts the text in place, which is possible because this function owns the
    // string. Taller controls hand width and height to DrawTextLines instead.
    if (TextColumnsOf(text.get()) > c.width)
      text.get()[GetCharsFittingWidth(text.get(), c.width)] = 0;
    DrawString(c.column, c.row, text.get(), attribute);
  } else {
    DrawTextLines(c.column, c.row, c.width, c.height, text.get(), attribute);
  }
  MarkRowsDirty(c.row, c.row);
  return EFI_SUCCESS;
}

bool InsideControl(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  // The start is included and the end is not: column 10 with width 20 takes in columns 10 to 29.
  // The sums are made in 32 bits so that a control near the 16-bit limit does not wrap round.
  return pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
         pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
}

// Enter, or a pointer's Enter inside the control.
bool IsActivation(const TUI_CONTROL& c, TUI_INPUT_EVENT* event) {
  if (event->actionType == INPUT_ACTION_KEY)
    return MapKeyToAction(event->action.key, MapKeyByTable) == KEYCODE_ENTER;
  if (event->actionType != INPUT_ACTION_POINTER) return false;
  // The pointer record is read only after the action type shows that the event holds one. The
  // mapped action alone is not enough; the position must also fall inside the control.
  return MapPointerToAction(&event->action.pointer, MapPointerByKind) == KEYCODE_ENTER &&
         InsideControl(c, event->action.pointer);
}

EFI_STATUS ActionInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_ACTION* action = AsAction(object);
  TUI_CONTROL& c = action->control;
  action->refreshCountdown = RefreshInterval(c);
  // A help id already in the record wins; the opcode's own is used only when there is none.
  if (c.control.help == 0) c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  TakeLineColours(c, &action->focusedColourA, &action->focusedColourB);
  return EFI_SUCCESS;
}

EFI_STATUS ActionDraw(TUI_OBJECT* object) {
  const TUI_ACTION* action = AsAction(object);
  return DrawPromptLine(action->control, action->focusedColourA, action->focusedColourB, true);
}

// Handles two kinds of event. Ticks count down to a periodic refresh, and an activation sends the
// configuration string and then calls the driver's callback. Other events return UNSUPPORTED and
// stay available to the next object.
EFI_STATUS ActionHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_ACTION* action = AsAction(object);
  TUI_CONTROL& c = action->control;
  if (event->actionType == INPUT_ACTION_TICK) {
    // Tests the value from before the decrement: an interval of 3 sees 3, 2 and 1, and the third
    // tick reloads the countdown and does the work.
    const uint8_t before = action->refreshCountdown--;
    if (before != 1) return EFI_UNSUPPORTED;
    action->refreshCountdown = RefreshInterval(c);
    const auto* condition =
        reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.conditionOpcode));
    // The callback is made only for an interactive question with a condition whose value is 11,
    // and its status becomes the result. In the other cases the due tick simply returns SUCCESS.
    // The null test must come before GetSuppressIfValue is given the condition.
    if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0 && condition != nullptr &&
        forms::ifr::GetSuppressIfValue(condition, Opcode(c)) == 11)
      return forms::CallRefQuestionCallback(c.control, c.control.questionId);
    return EFI_SUCCESS;
  }
  if (!IsActivation(c, event)) return EFI_UNSUPPORTED;
  // The flag is only ever set here, never cleared, so one activation is enough to keep the reset
  // request standing.
  if ((c.control.flags & forms::SETUP_CONTROL_RESET_REQUIRED) != 0)
    forms::gResetNeeded.Get() = true;
  // The configuration string is routed for interactive and other questions alike, and before the
  // callback, so the driver is called after its string has been dealt with.
  forms::RouteRefConfigString(c.control);
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) {
    // The previous value is recorded before the callback runs; an action passes null for it.
    forms::RememberPreviousValue(nullptr);
    forms::CallQuestionCallback(c.control, c.control.questionId, 0, EFI_BROWSER_ACTION_CHANGING);
  }
  // An activation counts as handled whatever came of the calls above, so no other object gets the
  // same Enter.
  return EFI_SUCCESS;
}

EFI_STATUS ResetInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_RESET_BUTTON* button = reinterpret_cast<TUI_RESET_BUTTON*>(object);
  TUI_CONTROL& c = button->control;
  if (c.control.help == 0) c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  TakeLineColours(c, &button->focusedColourA, &button->focusedColourB);
  return EFI_SUCCESS;
}

EFI_STATUS ResetDraw(TUI_OBJECT* object) {
  const TUI_RESET_BUTTON* button = reinterpret_cast<TUI_RESET_BUTTON*>(object);
  return DrawPromptLine(button->control, button->focusedColourA, button->focusedColourB, false);
}

// Only an Enter on the button itself loads the defaults: a click elsewhere on the screen is not
// meant for it.
EFI_STATUS ResetHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_CONTROL& c = *AsControl(object);
  if (!IsActivation(c, event)) return EFI_UNSUPPORTED;
  const uint8_t* op = Opcode(c);
  // The default store id takes bytes 6 and 7, so the opcode must be at least 8 bytes long. The
  // null and type tests come first because the length is read from the opcode itself.
  if (op == nullptr || op[0] != kOpcodeResetButton || OpcodeLength(op) < kResetDefaultIdOffset + 2)
    return EFI_UNSUPPORTED;
  // The call works on its own copy of the record, so its input does not depend on this control
  // while the page's questions take their new values.
  const forms::SETUP_CONTROL_RECORD copy = c.control;
  return forms::ApplyDefaultStoreToPage(copy, OpcodeWord(op, kResetDefaultIdOffset));
}

}  // namespace

// The class adds only its Create, Init, Draw and HandleInput; focus and height come from the line
// controls, and the rest from the plain control and object.
const TUI_LINE_METHODS TUI_ACTION_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiActionCreate,
                    .Destroy = TuiControlDestroy,
                    .Init = ActionInit,
                    .Draw = ActionDraw,
                    .HandleInput = ActionHandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiLineSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = TuiLineGetHeight,
};

// Takes the same shared slots as the action's table, so the two classes differ only in their own
// four functions.
const TUI_LINE_METHODS TUI_RESET_BUTTON_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiResetButtonCreate,
                    .Destroy = TuiControlDestroy,
                    .Init = ResetInit,
                    .Draw = ResetDraw,
                    .HandleInput = ResetHandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiLineSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = TuiLineGetHeight,
};

EFI_STATUS TuiActionCreate(TUI_OBJECT** object) {
  // The size is that of the whole derived record, since the focused colours and the countdown that
  // ActionInit writes lie beyond the plain control.
  return TuiCreateControlOf(object, sizeof(TUI_ACTION), &TUI_ACTION_METHODS_TABLE.control.object);
}

EFI_STATUS TuiResetButtonCreate(TUI_OBJECT** object) {
  // Init casts the object to this type and writes its focused colours, so the record must be
  // allocated at this size.
  return TuiCreateControlOf(object, sizeof(TUI_RESET_BUTTON),
                            &TUI_RESET_BUTTON_METHODS_TABLE.control.object);
}
