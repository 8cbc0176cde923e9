#include "tui/controls/TuiNumeric.h"

#include <algorithm>
#include <string>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/ControlRefresh.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/save/EngineMessages.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayed = 0x08;
constexpr uint8_t kEditing = 1;
// A NUMERIC's flags (byte 13): its display format in bits 4 and 5.
constexpr size_t kNumericFlags = 13;
constexpr uint8_t kDisplayMask = 0x30;
constexpr uint8_t kDisplayHex = 0x20;
constexpr uint8_t kDisplayUnsigned = 0x10;
constexpr char16_t kEnter = u'\r';
constexpr uint16_t kScanEscape = 0x17;

TUI_EDIT_FIELD* AsField(TUI_CONTROL* c) { return reinterpret_cast<TUI_EDIT_FIELD*>(c); }
TUI_NUMERIC* AsNumeric(TUI_CONTROL* c) { return reinterpret_cast<TUI_NUMERIC*>(c); }

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(c.control.ifrOpcode);
}

bool IsNumeric(const TUI_CONTROL& c) {
  const uint8_t* op = Opcode(c);
  return op != nullptr && op[0] == forms::ifr::NUMERIC;
}

bool Editing(const TUI_CONTROL& c) { return c.state == kEditing; }

// The value of `bits` low bits read as a signed number.
int64_t SignExtend(uint64_t value, uint16_t width) {
  if (width >= 8 || width == 0) return static_cast<int64_t>(value);
  const unsigned bits = width * 8u;
  const uint64_t sign = uint64_t{1} << (bits - 1);
  const uint64_t low = value & ((sign << 1) - 1);
  return static_cast<int64_t>((low ^ sign) - sign);
}

uint64_t CutToWidth(uint64_t value, uint16_t width) {
  return width >= 8 ? value : value & ((uint64_t{1} << (width * 8u)) - 1);
}

size_t TextLength(const char16_t* text) {
  return text == nullptr ? 0 : std::char_traits<char16_t>::length(text);
}

void CopyText(char16_t* to, const char16_t* from, size_t room) {
  if (to == nullptr || from == nullptr) return;
  const size_t n = std::min(TextLength(from), room);
  std::char_traits<char16_t>::copy(to, from, n);
  to[n] = u'\0';
}

// ---- Edit field -------------------------------------------------------------------------------

uint16_t VisibleWidth(const TUI_EDIT_FIELD& f) {
  const int32_t room = int32_t{f.control.width} - f.valueColumn - 2;
  return static_cast<uint16_t>(std::clamp<int32_t>(room, 0, f.maxLength));
}

EFI_STATUS FieldInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_EDIT_FIELD* f = AsField(AsControl(object));
  ControlColourOutputs colours{};
  colours[5] = &f->focusedBoxColour;
  colours[6] = &f->control.colourB;
  colours[7] = &f->control.colourA;
  colours[9] = &f->focusedPromptColour;
  colours[10] = &f->promptColour;
  colours[11] = &f->focusedBoxBackground;
  colours[12] = &f->editingBoxColour;
  GetControlColours(colours, GetTextColourScheme);
  f->valueColumn = ValueColumn();
  if (f->maxLength == 0) {
    const uint16_t width = forms::ifr::GetQuestionWidth(Opcode(f->control));
    f->maxLength = width < 2 ? 4 : static_cast<uint16_t>(3 * width);
  }
  f->visibleWidth = VisibleWidth(*f);
  f->text = platform::MakePoolArray<char16_t>(size_t{f->maxLength} + 1).release();
  const uint8_t* op = Opcode(f->control);
  if (op != nullptr && op[0] == forms::ifr::PASSWORD) f->maskCharacter = u'*';
  f->backup = platform::MakePoolArray<char16_t>(size_t{f->maxLength} + 1).release();
  return EFI_SUCCESS;
}

EFI_STATUS FieldDraw(TUI_OBJECT* object) {
  TUI_EDIT_FIELD* f = AsField(AsControl(object));
  const TUI_CONTROL& c = f->control;
  const bool focused = c.focused != 0;
  uint8_t prompt = focused ? f->focusedPromptColour : f->promptColour;
  uint8_t box = focused
                    ? static_cast<uint8_t>(f->focusedBoxBackground |
                                           (Editing(c) ? f->editingBoxColour : f->focusedBoxColour))
                    : static_cast<uint8_t>(c.colourB | c.colourA);
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (state == forms::CONDITION_GRAYOUT) {
    prompt = kGrayed;
    box = static_cast<uint8_t>((box & 0xF0) | kGrayed);
  }
  PoolPtr<char16_t> text(
      HiiGetString(c.control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(c)), nullptr));
  if (text == nullptr) text.reset(DuplicateString(u" "));
  if (text == nullptr) return EFI_NOT_FOUND;
  const uint64_t room = f->valueColumn > c.column ? f->valueColumn - c.column : 1;
  if (c.height < 2) {
    if (TextColumnsOf(text.get()) > room) text.get()[GetCharsFittingWidth(text.get(), room)] = 0;
    DrawString(c.column, c.row, text.get(), c.colourB | prompt);
  } else {
    DrawTextLines(c.column, c.row, room, c.height, text.get(), c.colourB | prompt);
  }
  f->visibleWidth = VisibleWidth(*f);
  const uint64_t boxColumn = uint64_t{c.column} + f->valueColumn;
  for (uint16_t k = 0; k < f->visibleWidth; ++k) DrawString(boxColumn + k, c.row, u" ", box);
  if (f->text != nullptr) {
    char16_t shown[64] = {};
    const size_t limit = std::min<size_t>(f->visibleWidth, std::size(shown) - 1);
    if (f->maskCharacter != 0) {
      const size_t n = std::min<size_t>(TextColumnsOf(f->text), limit);
      std::fill_n(shown, n, f->maskCharacter);
    } else {
      CopyText(shown, f->text, limit);
    }
    DrawString(boxColumn, c.row, shown, box);
  }
  MarkRowsDirty(c.row, c.row);
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

void StartEditing(TUI_EDIT_FIELD* f, bool clear) {
  if (Editing(f->control)) return;
  CopyText(f->backup, f->text, f->maxLength);
  if (clear && f->text != nullptr) f->text[0] = u'\0';
  f->control.state = kEditing;
}

void Cancel(TUI_EDIT_FIELD* f) {
  CopyText(f->text, f->backup, f->maxLength);
  f->control.state = 0;
}

bool IsTypedCharacter(uint64_t action) {
  return action == KEYCODE_NONE || (action >= KEYCODE_PAGE_UP && action <= KEYCODE_SHIFT_TAB) ||
         action == KEYCODE_PLUS || action == KEYCODE_MINUS || action >= KEYCODE_LETTER;
}

EFI_STATUS FieldHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  TUI_EDIT_FIELD* f = AsField(AsControl(object));
  const KEY_CODE_RECORD& key = event->action.key;
  const uint64_t action = MapKeyToAction(key, MapKeyByTable);
  if (IsTypedCharacter(action) && action != KEYCODE_ESCAPE) {
    if (key.ScanCode != 0 || f->text == nullptr || !IsNumeric(f->control)) return EFI_UNSUPPORTED;
    if (Editing(f->control) && TextLength(f->text) >= f->maxLength) return EFI_UNSUPPORTED;
    StartEditing(f, true);
    const size_t n = TextLength(f->text);
    if (n >= f->maxLength) return EFI_UNSUPPORTED;
    f->text[n] = key.UnicodeChar;
    f->text[n + 1] = u'\0';
    return FieldDraw(object);
  }
  switch (action) {
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
      return Editing(f->control) ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case KEYCODE_UP:
    case KEYCODE_DOWN:
    case KEYCODE_ESCAPE:
      if (!Editing(f->control)) return EFI_UNSUPPORTED;
      Cancel(f);
      return FieldDraw(object);
    case KEYCODE_ENTER:
      if (object->notify != nullptr && object->notifyCookie != nullptr) {
        auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
        record->variableIndex = f->control.control.variableIndex;
        record->offset = forms::ifr::GetVariableOffset(f->control.control);
        record->width = forms::ifr::GetQuestionWidth(Opcode(f->control));
        record->data = f->text;
        object->notify(object->notifyContext, object, record);
      }
      f->control.state = 0;
      return FieldDraw(object);
    case KEYCODE_BACKSPACE: {
      const size_t n = TextLength(f->text);
      if (n == 0) return EFI_UNSUPPORTED;
      StartEditing(f, false);
      f->text[n - 1] = u'\0';
      return FieldDraw(object);
    }
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS FieldSetFocus(TUI_CONTROL* c, uint8_t focus) {
  const EFI_STATUS status = TuiLineSetFocus(c, focus);
  if (!EFI_ERROR(status) && focus == 0) c->state = 0;
  return status;
}

// ---- Numeric ----------------------------------------------------------------------------------

uint64_t ReadStored(const TUI_NUMERIC& n, bool defaults) {
  uint64_t value = 0;
  const TUI_CONTROL& c = n.field.control;
  if (n.width == 0 || n.width > sizeof(value)) return 0;
  forms::GetVariableValue(c.control.variableIndex, forms::ifr::GetVariableOffset(c.control),
                          n.width, &value, defaults);
  return value;
}

uint64_t Clamp(const TUI_NUMERIC& n, uint64_t value) {
  if (n.format == NUMBER_FORMAT_SIGNED) {
    const int64_t v = SignExtend(value, n.width);
    const int64_t lo = SignExtend(static_cast<uint64_t>(n.minimum), n.width);
    const int64_t hi = SignExtend(static_cast<uint64_t>(n.maximum), n.width);
    if (v < lo) return CutToWidth(static_cast<uint64_t>(lo), n.width);
    if (v > hi) return CutToWidth(static_cast<uint64_t>(hi), n.width);
    return value;
  }
  const auto lo = static_cast<uint64_t>(n.minimum);
  const auto hi = static_cast<uint64_t>(n.maximum);
  return std::clamp(value, lo, std::max(lo, hi));
}

// The stored value; one outside the range gives way to the standard default, clamped.
uint64_t CurrentValue(const TUI_NUMERIC& n) {
  uint64_t value = ReadStored(n, false);
  if (!IsInRange(n, value) && n.width != 0) value = ReadStored(n, true);
  return Clamp(n, value);
}

EFI_STATUS NumericInit(TUI_OBJECT* object, void* record) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  if (record != nullptr) {
    const auto* header = static_cast<const forms::SETUP_CONTROL_RECORD*>(record);
    n->width = forms::ifr::GetQuestionWidth(reinterpret_cast<const uint8_t*>(header->ifrOpcode));
  }
  n->field.maxLength = n->width < 2 ? 4 : static_cast<uint16_t>(3 * n->width);
  EFI_STATUS status = FieldInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_CONTROL& c = n->field.control;
  n->field.maskCharacter = 0;
  const uint8_t* op = Opcode(c);
  n->minimum = static_cast<int64_t>(forms::ifr::GetMinimumValue(op));
  n->maximum = static_cast<int64_t>(forms::ifr::GetMaximumValue(op));
  n->step = forms::ifr::GetStepValue(op);
  n->format = NUMBER_FORMAT_HEX;
  if (IsNumeric(c)) {
    const uint8_t display = op[kNumericFlags] & kDisplayMask;
    n->format = display == kDisplayHex        ? NUMBER_FORMAT_HEX
                : display == kDisplayUnsigned ? NUMBER_FORMAT_UNSIGNED
                                              : NUMBER_FORMAT_SIGNED;
  }
  n->refreshCountdown =
      static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                           forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
  n->value = CurrentValue(*n);
  FormatNumericText(*n, n->value);
  return EFI_SUCCESS;
}

EFI_STATUS NumericDraw(TUI_OBJECT* object) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  if (!Editing(n->field.control)) {
    const forms::CONDITION_STATE state = forms::GetControlConditionState(n->field.control.control);
    if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
    n->value = CurrentValue(*n);
    FormatNumericText(*n, n->value);
  }
  return FieldDraw(object);
}

// The same control handed an Enter key: stores what was typed.
EFI_STATUS Commit(TUI_OBJECT* object, const TUI_INPUT_EVENT& event) {
  TUI_INPUT_EVENT enter = event;
  enter.actionType = INPUT_ACTION_KEY;
  enter.action = {};
  enter.action.key.UnicodeChar = kEnter;
  return object->methods->HandleInput(object, &enter);
}

bool SuitsFormat(char16_t c, uint8_t format) {
  const bool digit = c >= u'0' && c <= u'9';
  if (format != NUMBER_FORMAT_HEX) return digit;
  return digit || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A typed number: one that starts with '-' and holds another, or nothing, means the minimum.
uint64_t TypedValue(TUI_NUMERIC* n) {
  char16_t* text = n->field.text;
  const bool doubleMinus =
      n->format == NUMBER_FORMAT_SIGNED && text != nullptr && text[0] == u'-' &&
      std::char_traits<char16_t>::find(text + 1, TextLength(text + 1), u'-') != nullptr;
  if (text == nullptr || text[0] == u'\0' || doubleMinus)
    FormatNumericText(*n, static_cast<uint64_t>(n->minimum));
  return ParseNumber(n->field.text, n->format);
}

EFI_STATUS Store(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  uint64_t value = TypedValue(n);
  if (IsInRange(*n, value)) {
    value = CutToWidth(value, n->width);
    if (object->notify != nullptr && object->notifyCookie != nullptr) {
      auto* record = static_cast<NOTIFY_VALUE_RECORD*>(object->notifyCookie);
      record->variableIndex = n->field.control.control.variableIndex;
      record->offset = forms::ifr::GetVariableOffset(n->field.control.control);
      record->width = n->width;
      record->data = &value;
      object->notify(object->notifyContext, object, record);
    }
    n->field.control.state = 0;
    return EFI_SUCCESS;
  }
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(forms::MSG_INVALID_INPUT_RANGE);
  ShowMessageBox(&message, MESSAGE_BOX_OK);
  event->actionType = INPUT_ACTION_KEY;
  event->action = {};
  event->action.key.ScanCode = kScanEscape;
  return FieldHandleInput(object, event);
}

EFI_STATUS StepKey(TUI_OBJECT* object, TUI_INPUT_EVENT* event, uint64_t action) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  if (Editing(n->field.control)) {
    return n->format == NUMBER_FORMAT_SIGNED ? FieldHandleInput(object, event) : EFI_UNSUPPORTED;
  }
  if (n->step == 0) return EFI_UNSUPPORTED;
  uint64_t value = ParseNumber(n->field.text, n->format);
  const bool changed = StepValue(*n, &value, action);
  FormatNumericText(*n, value);
  if (changed && IsInRange(*n, value)) Commit(object, *event);
  return NumericDraw(object);
}

EFI_STATUS NumericKey(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  const TUI_CONTROL& c = n->field.control;
  if ((c.control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0) return EFI_UNSUPPORTED;
  uint64_t action = 0;
  if (event->actionType == INPUT_ACTION_KEY) {
    action = MapKeyToAction(event->action.key, MapKeyByTable);
  } else {
    POINTER_ACTION_RECORD& pointer = event->action.pointer;
    action = MapPointerToAction(&pointer, MapPointerByKind);
    const bool inside = pointer.Row >= c.row && pointer.Row < uint32_t{c.row} + c.height &&
                        pointer.Column >= c.column && pointer.Column < uint32_t{c.column} + c.width;
    if (action != KEYCODE_ENTER && inside && Editing(c)) return EFI_UNSUPPORTED;
  }
  switch (action) {
    case KEYCODE_ENTER:
      return Store(object, event);
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
    case KEYCODE_UP:
    case KEYCODE_DOWN:
      if (Editing(c)) Commit(object, *event);
      return EFI_UNSUPPORTED;
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      return StepKey(object, event, action);
    case KEYCODE_BACKSPACE:
      return FieldHandleInput(object, event);
    case KEYCODE_LETTER:
    case KEYCODE_DIGIT:
      if (event->actionType != INPUT_ACTION_KEY ||
          !SuitsFormat(event->action.key.UnicodeChar, n->format))
        return EFI_UNSUPPORTED;
      return FieldHandleInput(object, event);
    default:
      if (Editing(c)) Commit(object, *event);
      if (event->actionType != INPUT_ACTION_KEY || event->action.key.ScanCode == 0)
        return EFI_UNSUPPORTED;
      return FieldHandleInput(object, event);
  }
}

EFI_STATUS NumericOwnHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_NUMERIC* n = AsNumeric(AsControl(object));
  if (event->actionType == INPUT_ACTION_TICK) {
    // The page draws the control again after a tick it took, with the value read afresh.
    if (Editing(n->field.control) || n->refreshCountdown == 0) return EFI_UNSUPPORTED;
    --n->refreshCountdown;
    if (n->refreshCountdown != 0) return EFI_UNSUPPORTED;
    n->refreshCountdown = static_cast<uint8_t>(
        (n->field.control.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
        forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
    return forms::RefreshControlValue(n->field.control.control);
  }
  if (event->actionType == INPUT_ACTION_KEY || event->actionType == INPUT_ACTION_POINTER)
    return NumericKey(object, event);
  return EFI_UNSUPPORTED;
}

TUI_INPUT_OVERRIDE gNumericInputOverride = nullptr;

EFI_STATUS NumericHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (gNumericInputOverride != nullptr)
    return gNumericInputOverride(object, event, NumericOwnHandleInput);
  return NumericOwnHandleInput(object, event);
}

EFI_STATUS NumericGetHeight(TUI_CONTROL* c, TUI_OBJECT* frameObject, uint16_t* height) {
  PoolPtr<char16_t> prompt(
      HiiGetString(c->control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(*c)), nullptr));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  const int64_t left = frameObject != nullptr ? AsFrame(frameObject)->layout.left : 0;
  const int64_t room = int64_t{AsField(c)->valueColumn} - left - PromptIndent();
  *height = WrappedLineCount(prompt.get(), room > 0 ? static_cast<uint64_t>(room) : 1);
  return EFI_SUCCESS;
}

EFI_STATUS NumericDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_EDIT_FIELD* f = AsField(AsControl(object));
  platform::FreePoolMemory(f->text);
  platform::FreePoolMemory(f->backup);
  f->text = f->backup = nullptr;
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_NUMERIC_METHODS TUI_NUMERIC_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiNumericCreate,
                    .Destroy = NumericDestroy,
                    .Init = NumericInit,
                    .Draw = NumericDraw,
                    .HandleInput = NumericHandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = FieldSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = NumericGetHeight,
};

void SetNumericInputOverride(TUI_INPUT_OVERRIDE handler) { gNumericInputOverride = handler; }

EFI_STATUS TuiNumericCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_NUMERIC), &TUI_NUMERIC_METHODS_TABLE.control.object);
}

bool IsInRange(const TUI_NUMERIC& n, uint64_t value) {
  if (n.format == NUMBER_FORMAT_SIGNED) {
    const auto v = static_cast<int64_t>(value);
    return SignExtend(static_cast<uint64_t>(n.minimum), n.width) <= v &&
           v <= SignExtend(static_cast<uint64_t>(n.maximum), n.width);
  }
  return static_cast<uint64_t>(n.minimum) <= value && value <= static_cast<uint64_t>(n.maximum);
}

void FormatNumericText(TUI_NUMERIC& n, uint64_t value) {
  char16_t* text = n.field.text;
  const size_t room = size_t{n.field.maxLength} + 1;
  if (text == nullptr) return;
  if (n.format == NUMBER_FORMAT_HEX) {
    FormatString(text, room, u"%lx", value);
  } else if (n.format == NUMBER_FORMAT_SIGNED) {
    FormatString(text, room, u"%ld", SignExtend(value, n.width));
  } else {
    char16_t digits[21];
    size_t count = 0;
    do {
      digits[count++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    size_t i = 0;
    for (; i < count && i + 1 < room; ++i) text[i] = digits[count - 1 - i];
    text[i] = u'\0';
  }
}

bool StepValue(const TUI_NUMERIC& n, uint64_t* value, uint64_t action) {
  const bool up = action == KEYCODE_PLUS;
  if (!up && action != KEYCODE_MINUS) return false;
  if (n.format == NUMBER_FORMAT_SIGNED) {
    const __int128 v = SignExtend(*value, n.width);
    const __int128 step = n.step;
    const __int128 next = up ? v + step : v - step;
    const __int128 bound = up ? SignExtend(static_cast<uint64_t>(n.maximum), n.width)
                              : SignExtend(static_cast<uint64_t>(n.minimum), n.width);
    if (up ? next > bound : next < bound) return false;
    *value = CutToWidth(static_cast<uint64_t>(static_cast<int64_t>(next)), n.width);
    return true;
  }
  const unsigned __int128 v = *value;
  if (!up && v < n.step) return false;
  const unsigned __int128 next = up ? v + n.step : v - n.step;
  if (up ? next > static_cast<uint64_t>(n.maximum) : next < static_cast<uint64_t>(n.minimum))
    return false;
  *value = static_cast<uint64_t>(next);
  return true;
}
