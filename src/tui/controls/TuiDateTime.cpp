#include "tui/controls/TuiDateTime.h"

#include <algorithm>
#include <string>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/DateTimeValue.h"
#include "forms/cache/DayOfWeek.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayed = 0x08;
constexpr uint8_t kEditing = 1;
constexpr uint8_t kFields = 3;
constexpr uint16_t kMaxYear = 9999;
constexpr uint8_t kLeapDay = 29;
constexpr EFI_STRING_ID kWeekdays[] = {strings::STR_TEXT_SUNDAY,   strings::STR_TEXT_MONDAY,
                                       strings::STR_TEXT_TUESDAY,  strings::STR_TEXT_WEDNESDAY,
                                       strings::STR_TEXT_THURSDAY, strings::STR_TEXT_FRIDAY,
                                       strings::STR_TEXT_SATURDAY};

char16_t gTimeTypedDigits[kTimeTypedDigits];
char16_t gDateTypedDigits[kDateTypedDigits];

TUI_CLOCK_FIELDS& Clock(TUI_CONTROL* c) {
  return *reinterpret_cast<TUI_CLOCK_FIELDS*>(reinterpret_cast<uint8_t*>(c) + sizeof(TUI_CONTROL));
}
TUI_TIME* AsTime(TUI_CONTROL* c) { return reinterpret_cast<TUI_TIME*>(c); }
TUI_DATE* AsDate(TUI_CONTROL* c) { return reinterpret_cast<TUI_DATE*>(c); }
const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(c.control.ifrOpcode);
}
bool Editing(const TUI_CONTROL& c) { return c.state == kEditing; }

// A number printed into a typed-digit buffer, never past its end: two digits at least, or four
// with `fourDigits`.
void PrintDigits(char16_t* buffer, size_t size, uint64_t value, bool fourDigits) {
  char16_t text[24] = {};
  FormatString(text, std::size(text), fourDigits ? u"%04ld" : u"%02ld",
               static_cast<int64_t>(value));
  const size_t n = std::min(std::char_traits<char16_t>::length(text), size - 1);
  std::char_traits<char16_t>::copy(buffer, text, n);
  buffer[n] = u'\0';
}

uint8_t RefreshInterval(const TUI_CONTROL& c) {
  return static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

EFI_TIME ReadNow(const TUI_CONTROL& c) {
  EFI_TIME time{};
  forms::GetDateTimeValue(c.control, &time);
  return time;
}

bool Store(const TUI_CONTROL& c, const EFI_TIME& time) {
  return !EFI_ERROR(forms::SetDateTimeValue(c.control, time));
}

// Stores typed digits as a change of the question: its old value is remembered, and the driver
// of an interactive question kept in its var store is told. The callback may rebuild the page
// and this control with it, so editing ends before it runs.
void StoreTyped(TUI_CONTROL& c, const EFI_TIME& time) {
  forms::RememberPreviousValue(&c.control);
  Store(c, time);
  c.state = 0;
  const forms::SETUP_CONTROL_RECORD record = c.control;
  if ((record.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0 && forms::IsDateTimeInVarStore(record))
    forms::CallQuestionCallback(record, record.questionId, 0, EFI_BROWSER_ACTION_CHANGING);
}

// ---- Shared parts -----------------------------------------------------------------------------

EFI_STATUS ClockInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_CONTROL* c = AsControl(object);
  TUI_CLOCK_FIELDS& k = Clock(c);
  c->control.help = forms::ifr::GetHelpStringId(Opcode(*c));
  k.selectedField = 0;
  c->focused = 0;
  c->state = 0;
  k.valueColumn = ValueColumn();
  ControlColourOutputs colours{};
  colours[3] = &c->colourA;
  colours[4] = &k.selectedBackground;
  colours[5] = &k.selectedColour;
  colours[6] = &c->colourB;
  colours[7] = &k.digitColour;
  colours[9] = &k.focusedPromptColour;
  colours[10] = &k.promptColour;
  GetControlColours(colours, GetTextColourScheme);
  return EFI_SUCCESS;
}

EFI_STATUS DrawPrompt(TUI_CONTROL* c, uint8_t promptColour) {
  PoolPtr<char16_t> text(
      HiiGetString(c->control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(*c)), nullptr));
  if (text == nullptr) text.reset(DuplicateString(u" "));
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint64_t room = Clock(c).valueColumn > c->column ? Clock(c).valueColumn - c->column : 1;
  if (c->height < 2) {
    if (TextColumnsOf(text.get()) > room) text.get()[GetCharsFittingWidth(text.get(), room)] = 0;
    DrawString(c->column, c->row, text.get(), promptColour | c->colourB);
  } else {
    DrawTextLines(c->column, c->row, room, c->height, text.get(), promptColour | c->colourB);
  }
  return EFI_SUCCESS;
}

void DrawField(TUI_CONTROL* c, uint8_t field, uint64_t column, const char16_t* typed,
               const char16_t* shown, uint8_t digitColour) {
  const TUI_CLOCK_FIELDS& k = Clock(c);
  const bool selected = field == k.selectedField && c->focused != 0;
  const uint8_t attribute = selected ? static_cast<uint8_t>(k.selectedColour | k.selectedBackground)
                                     : static_cast<uint8_t>(digitColour | c->colourB);
  const bool editingThis = field == k.selectedField && Editing(*c);
  DrawString(column, c->row, editingThis ? typed : shown, attribute);
}

// Prompt and digit colours for the state; false for a suppressed control.
bool Colours(TUI_CONTROL* c, uint8_t* prompt, uint8_t* digits) {
  const TUI_CLOCK_FIELDS& k = Clock(c);
  *digits = k.digitColour;
  *prompt = c->focused != 0 ? k.focusedPromptColour : k.promptColour;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c->control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return false;
  if (state == forms::CONDITION_GRAYOUT) *prompt = *digits = kGrayed;
  return true;
}

EFI_STATUS ClockGetHeight(TUI_CONTROL* c, TUI_OBJECT* frameObject, uint16_t* height) {
  PoolPtr<char16_t> prompt(
      HiiGetString(c->control.hiiHandle, forms::ifr::GetPromptStringId(Opcode(*c)), nullptr));
  const int64_t left = frameObject != nullptr ? AsFrame(frameObject)->layout.left : 0;
  const int64_t room = int64_t{Clock(c).valueColumn} - left - PromptIndent();
  *height = WrappedLineCount(prompt.get(), room > 0 ? static_cast<uint64_t>(room) : 1);
  return EFI_SUCCESS;
}

EFI_STATUS ClockTick(TUI_CONTROL* c, uint8_t* countdown) {
  if (Editing(*c) || RefreshInterval(*c) == 0 || *countdown == 0) return EFI_UNSUPPORTED;
  --*countdown;
  if (*countdown != 0) return EFI_UNSUPPORTED;
  *countdown = RefreshInterval(*c);
  return EFI_SUCCESS;  // the page draws the value again, read afresh
}

// The action of a key, or of a pointer Enter inside the control; 0 for other pointer actions.
uint64_t ActionOf(TUI_CONTROL* c, TUI_INPUT_EVENT* event) {
  if (event->actionType == INPUT_ACTION_KEY)
    return MapKeyToAction(event->action.key, MapKeyByTable);
  POINTER_ACTION_RECORD& p = event->action.pointer;
  const bool inside = p.Row >= c->row &&
                      p.Row < uint32_t{c->row} + std::max<uint16_t>(c->height, 1) &&
                      p.Column >= c->column && p.Column < uint32_t{c->column} + c->width;
  return inside && MapPointerToAction(&p, MapPointerByKind) == KEYCODE_ENTER ? KEYCODE_ENTER : 0;
}

// ---- Time -------------------------------------------------------------------------------------

uint8_t* TimeField(EFI_TIME& t, uint8_t field) {
  return field == 0 ? &t.Hour : field == 1 ? &t.Minute : &t.Second;
}
uint8_t TimeTop(uint8_t field) { return field == 0 ? 23 : 59; }

EFI_STATUS TimeInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = ClockInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_TIME* t = AsTime(AsControl(object));
  t->refreshCountdown = RefreshInterval(t->control);
  t->lowerBound = 0;
  t->upperBound = 0xFFFF;
  if (t->time == nullptr) t->time = platform::MakePoolArray<EFI_TIME>(1).release();
  return t->time == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS TimeDraw(TUI_OBJECT* object) {
  TUI_CONTROL* c = AsControl(object);
  TUI_TIME* t = AsTime(c);
  uint8_t prompt = 0, digits = 0;
  if (!Colours(c, &prompt, &digits)) return EFI_UNSUPPORTED;
  if (t->time == nullptr) return EFI_OUT_OF_RESOURCES;
  if (!Editing(*c)) *t->time = ReadNow(*c);
  if (EFI_STATUS s = DrawPrompt(c, prompt); EFI_ERROR(s)) return s;
  const uint64_t at = uint64_t{c->column} + Clock(c).valueColumn;
  DrawString(at, c->row, u"[  :  :  ]", digits | c->colourB);
  for (uint8_t f = 0; f < kFields; ++f) {
    char16_t shown[11];
    FormatTwoDigits(*TimeField(*t->time, f), shown);
    shown[2] = u'\0';
    DrawField(c, f, at + 1 + 3u * f, gTimeTypedDigits, shown, digits);
  }
  MarkRowsDirty(c->row, c->row);
  return EFI_SUCCESS;
}

void StoreTime(TUI_TIME* t) {
  if (Editing(t->control)) ApplyTimeFieldText(t);
}

void TypeTimeDigit(TUI_TIME* t, char16_t digit) {
  if (!Editing(t->control)) {
    t->control.state = kEditing;
    PrintDigits(gTimeTypedDigits, kTimeTypedDigits,
                t->time != nullptr ? *TimeField(*t->time, Clock(&t->control).selectedField) : 0,
                false);
    // "%d": no leading zero
    if (gTimeTypedDigits[0] == u'0' && gTimeTypedDigits[1] != u'\0') {
      gTimeTypedDigits[0] = gTimeTypedDigits[1];
      gTimeTypedDigits[1] = u'\0';
    }
  }
  const size_t n = std::char_traits<char16_t>::length(gTimeTypedDigits);
  if (n == 2) gTimeTypedDigits[0] = gTimeTypedDigits[1];
  gTimeTypedDigits[n == 0 ? 0 : 1] = digit;
  gTimeTypedDigits[n == 0 ? 1 : 2] = u'\0';
}

EFI_STATUS TimeKey(TUI_TIME* t, TUI_INPUT_EVENT* event) {
  TUI_CONTROL* c = &t->control;
  if ((c->control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0) return EFI_UNSUPPORTED;
  const uint64_t action = ActionOf(c, event);
  uint8_t& field = Clock(c).selectedField;
  EFI_STATUS result = EFI_SUCCESS;
  switch (action) {
    case KEYCODE_TAB:
    case KEYCODE_ENTER:
      StoreTime(t);
      field = static_cast<uint8_t>((field + 1) % kFields);
      break;
    case KEYCODE_SHIFT_TAB:
      StoreTime(t);
      field = static_cast<uint8_t>((field + kFields - 1) % kFields);
      break;
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      StoreTime(t);
      if (action == KEYCODE_PLUS) {
        IncrementTimeField(t);
      } else {
        DecrementTimeField(t);
      }
      c->state = kEditing;
      break;
    case KEYCODE_ESCAPE:
      if (!Editing(*c)) {
        result = EFI_UNSUPPORTED;
        break;
      }
      c->state = 0;
      break;
    case KEYCODE_DIGIT:
      TypeTimeDigit(t, event->action.key.UnicodeChar);
      result = TimeDraw(&c->object);
      break;
    default:
      StoreTime(t);
      result = EFI_UNSUPPORTED;
      break;
  }
  t->lowerBound = 0;
  t->upperBound = 0xFFFF;
  return result;
}

TUI_INPUT_OVERRIDE gTimeInputOverride = nullptr;
TUI_INPUT_OVERRIDE gDateInputOverride = nullptr;

EFI_STATUS TimeOwnHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_TIME* t = AsTime(AsControl(object));
  if (event->actionType == INPUT_ACTION_TICK) return ClockTick(&t->control, &t->refreshCountdown);
  if (t->control.focused == 0) return EFI_UNSUPPORTED;
  if (event->actionType == INPUT_ACTION_KEY || event->actionType == INPUT_ACTION_POINTER)
    return TimeKey(t, event);
  return EFI_UNSUPPORTED;
}

EFI_STATUS TimeHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (gTimeInputOverride != nullptr) return gTimeInputOverride(object, event, TimeOwnHandleInput);
  return TimeOwnHandleInput(object, event);
}

EFI_STATUS TimeSetFocus(TUI_CONTROL* c, uint8_t focus) {
  if (focus == 1 && forms::GetControlConditionState(c->control) != forms::CONDITION_NONE)
    return EFI_UNSUPPORTED;
  if (focus == 1 && c->focused != 0) return EFI_SUCCESS;
  c->focused = focus;
  Clock(c).selectedField = 0;
  AsTime(c)->lowerBound = 0;
  AsTime(c)->upperBound = 0xFFFF;
  return EFI_SUCCESS;
}

EFI_STATUS TimeDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TuiControlDestroy(object, 0);
  if (freeRecord == 0) return EFI_SUCCESS;
  platform::FreePoolMemory(AsTime(AsControl(object))->time);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

// ---- Date -------------------------------------------------------------------------------------

EFI_STATUS DateInit(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = ClockInit(object, record);
  if (EFI_ERROR(status)) return status;
  AsDate(AsControl(object))->refreshCountdown = RefreshInterval(*AsControl(object));
  return EFI_SUCCESS;
}

EFI_STATUS DateDraw(TUI_OBJECT* object) {
  TUI_CONTROL* c = AsControl(object);
  uint8_t prompt = 0, digits = 0;
  const EFI_TIME now = ReadNow(*c);
  if (!Colours(c, &prompt, &digits)) return EFI_UNSUPPORTED;
  if (EFI_STATUS s = DrawPrompt(c, prompt); EFI_ERROR(s)) return s;
  PoolPtr<char16_t> name(
      HiiGetString(OwnHiiHandle(), kWeekdays[forms::GetDayOfWeek(now)], nullptr));
  if (name == nullptr) name.reset(DuplicateString(u" "));
  if (name == nullptr) return EFI_NOT_FOUND;
  const uint64_t w = TextColumnsOf(name.get());
  char16_t line[64];
  FormatString(line, std::size(line), u"[%s XX/XX/XXXX]", name.get());
  const uint64_t at = uint64_t{c->column} + Clock(c).valueColumn;
  DrawString(at, c->row, line, digits | c->colourB);
  char16_t month[11], day[11], year[11];
  FormatTwoDigits(now.Month, month);
  FormatTwoDigits(now.Day, day);
  PrintDigits(year, std::size(year), now.Year, true);
  DrawField(c, 0, at + w + 2, gDateTypedDigits, month, digits);
  DrawField(c, 1, at + w + 5, gDateTypedDigits, day, digits);
  DrawField(c, 2, at + w + 8, gDateTypedDigits, year, digits);
  MarkRowsDirty(c->row, c->row);
  return EFI_SUCCESS;
}

void StoreDate(TUI_DATE* d) {
  if (Editing(d->control)) ApplyDateFieldText(d);
}

void TypeDateDigit(TUI_DATE* d, char16_t digit) {
  const uint8_t field = Clock(&d->control).selectedField;
  char16_t* text = gDateTypedDigits;
  if (!Editing(d->control)) {
    const EFI_TIME now = ReadNow(d->control);
    d->control.state = kEditing;
    if (field == 2) {
      PrintDigits(text, kDateTypedDigits, now.Year, true);
    } else {
      char16_t plain[24];
      FormatString(plain, std::size(plain), u"%d", field == 0 ? now.Month : now.Day);
      const size_t n = std::min<size_t>(std::char_traits<char16_t>::length(plain), 2);
      std::char_traits<char16_t>::copy(text, plain, n);
      text[n] = u'\0';
    }
  }
  const size_t n = std::char_traits<char16_t>::length(text);
  if (field == 2) {
    // The year's digits shift left by one; the typed one comes last.
    for (size_t i = 0; i + 1 < 4 && i + 1 < n; ++i) text[i] = text[i + 1];
    const size_t last = std::min<size_t>(n == 0 ? 0 : n - 1, 3);
    text[n < 4 ? n : last] = digit;
    text[n < 4 ? n + 1 : 4] = u'\0';
  } else {
    if (n > 1) text[0] = text[1];
    text[n == 0 ? 0 : 1] = digit;
    text[n == 0 ? 1 : 2] = u'\0';
  }
}

EFI_STATUS DateKey(TUI_DATE* d, TUI_INPUT_EVENT* event) {
  TUI_CONTROL* c = &d->control;
  if ((c->control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0) return EFI_UNSUPPORTED;
  const uint64_t action = ActionOf(c, event);
  uint8_t& field = Clock(c).selectedField;
  switch (action) {
    case KEYCODE_TAB:
    case KEYCODE_ENTER:
      StoreDate(d);
      field = static_cast<uint8_t>((field + 1) % kFields);
      return EFI_SUCCESS;
    case KEYCODE_SHIFT_TAB:
      StoreDate(d);
      field = static_cast<uint8_t>((field + kFields - 1) % kFields);
      return EFI_SUCCESS;
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      StoreDate(d);
      if (action == KEYCODE_PLUS) {
        IncrementDateField(d);
      } else {
        DecrementDateField(d);
      }
      c->state = kEditing;
      return EFI_SUCCESS;
    case KEYCODE_ESCAPE:
      if (!Editing(*c)) return EFI_UNSUPPORTED;
      c->state = 0;
      return EFI_SUCCESS;
    case KEYCODE_DIGIT:
      TypeDateDigit(d, event->action.key.UnicodeChar);
      return DateDraw(&c->object);
    default:
      StoreDate(d);
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS DateOwnHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_DATE* d = AsDate(AsControl(object));
  if (event->actionType == INPUT_ACTION_TICK) return ClockTick(&d->control, &d->refreshCountdown);
  if (d->control.focused == 0) return EFI_UNSUPPORTED;
  if (event->actionType == INPUT_ACTION_KEY || event->actionType == INPUT_ACTION_POINTER)
    return DateKey(d, event);
  return EFI_UNSUPPORTED;
}

EFI_STATUS DateHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (gDateInputOverride != nullptr) return gDateInputOverride(object, event, DateOwnHandleInput);
  return DateOwnHandleInput(object, event);
}

EFI_STATUS DateSetFocus(TUI_CONTROL* c, uint8_t focus) {
  if (focus == 1 && forms::GetControlConditionState(c->control) != forms::CONDITION_NONE)
    return EFI_UNSUPPORTED;
  if (c->focused == 0 || focus == 0) {
    c->focused = focus;
    Clock(c).selectedField = 0;
  }
  return EFI_SUCCESS;
}

// The year of a leap day stepped to a year without one: the day comes back to the 28th.
bool IsLeapDay(const EFI_TIME& t) { return t.Month == 2 && t.Day == kLeapDay; }

}  // namespace

const TUI_CLOCK_METHODS TUI_TIME_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiTimeCreate,
                    .Destroy = TimeDestroy,
                    .Init = TimeInit,
                    .Draw = TimeDraw,
                    .HandleInput = TimeHandleInput,
                    .SetNotify =
                        TuiReturnUnsupported<TUI_OBJECT*, void*, TUI_NOTIFY_FUNCTION, void*>,
                },
            .SetFocus = TimeSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = ClockGetHeight,
};

const TUI_CLOCK_METHODS TUI_DATE_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiDateCreate,
                    .Destroy = TuiControlDestroy,
                    .Init = DateInit,
                    .Draw = DateDraw,
                    .HandleInput = DateHandleInput,
                    .SetNotify =
                        TuiReturnUnsupported<TUI_OBJECT*, void*, TUI_NOTIFY_FUNCTION, void*>,
                },
            .SetFocus = DateSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = ClockGetHeight,
};

EFI_STATUS TuiTimeCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_TIME), &TUI_TIME_METHODS_TABLE.control.object);
}

EFI_STATUS TuiDateCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_DATE), &TUI_DATE_METHODS_TABLE.control.object);
}

void SetTimeInputOverride(TUI_INPUT_OVERRIDE handler) { gTimeInputOverride = handler; }
void SetDateInputOverride(TUI_INPUT_OVERRIDE handler) { gDateInputOverride = handler; }

char16_t* TimeTypedDigits() { return gTimeTypedDigits; }
char16_t* DateTypedDigits() { return gDateTypedDigits; }

void DecrementTimeField(TUI_TIME* t) {
  EFI_TIME now = ReadNow(t->control);
  const uint8_t field = Clock(&t->control).selectedField;
  uint8_t* value = TimeField(now, field);
  *value = *value == 0 || *value <= t->lowerBound ? TimeTop(field) : *value - 1;
  PrintDigits(gTimeTypedDigits, kTimeTypedDigits, *value, false);
  t->control.state = kEditing;
  Store(t->control, now);
  t->control.state = 0;
}

void IncrementTimeField(TUI_TIME* t) {
  EFI_TIME now = ReadNow(t->control);
  const uint8_t field = Clock(&t->control).selectedField;
  uint8_t* value = TimeField(now, field);
  *value = *value < TimeTop(field) ? *value + 1 : 0;
  PrintDigits(gTimeTypedDigits, kTimeTypedDigits, *value, false);
  t->control.state = kEditing;
  Store(t->control, now);
  t->control.state = 0;
}

void ApplyTimeFieldText(TUI_TIME* t) {
  if (!Editing(t->control) || t->time == nullptr) return;
  *TimeField(*t->time, Clock(&t->control).selectedField) =
      static_cast<uint8_t>(ParseNumber(gTimeTypedDigits, NUMBER_BASE_DECIMAL));
  StoreTyped(t->control, *t->time);
}

// Month and day wrap within their own range; a day the month lacks is repaired by the store's
// refusal. A year the clock refuses leaves the date as it was.
void DecrementDateField(TUI_DATE* d) {
  EFI_TIME now = ReadNow(d->control);
  const uint8_t field = Clock(&d->control).selectedField;
  if (field == 2) {
    const EFI_TIME before = now;
    now.Year =
        now.Year == 0 ? kMaxYear : static_cast<uint16_t>(std::min<int>(now.Year - 1, kMaxYear));
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Year, true);
    if (Store(d->control, now) || !IsLeapDay(before)) return;
    now.Day = kLeapDay - 1;
    Store(d->control, now);
    return;
  }
  if (field == 0) {
    now.Month = now.Month < 2 ? 12 : now.Month - 1;
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Month, false);
  } else {
    now.Day = now.Day < 2 ? 31 : now.Day - 1;
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Day, false);
  }
  while (!Store(d->control, now) && now.Day >= kLeapDay) {
    --now.Day;
    if (field == 1) PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Day, false);
  }
}

void IncrementDateField(TUI_DATE* d) {
  EFI_TIME now = ReadNow(d->control);
  const uint8_t field = Clock(&d->control).selectedField;
  if (field == 2) {
    const EFI_TIME before = now;
    now.Year = now.Year >= kMaxYear ? 0 : now.Year + 1;
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Year, true);
    if (Store(d->control, now) || !IsLeapDay(before)) return;
    now.Day = kLeapDay - 1;
    Store(d->control, now);
    return;
  }
  if (field == 0) {
    now.Month = now.Month > 11 ? 1 : now.Month + 1;
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Month, false);
  } else {
    now.Day = now.Day > 30 ? 1 : now.Day + 1;
    PrintDigits(gDateTypedDigits, kDateTypedDigits, now.Day, false);
  }
  if (Store(d->control, now)) return;
  now.Day = 1;
  if (field == 1) PrintDigits(gDateTypedDigits, kDateTypedDigits, 1, false);
  Store(d->control, now);
}

void ApplyDateFieldText(TUI_DATE* d) {
  EFI_TIME now = ReadNow(d->control);
  if (!Editing(d->control)) return;
  const uint64_t typed = ParseNumber(gDateTypedDigits, NUMBER_BASE_DECIMAL);
  switch (Clock(&d->control).selectedField) {
    case 0:
      now.Month = static_cast<uint8_t>(typed);
      break;
    case 1:
      now.Day = static_cast<uint8_t>(typed);
      break;
    default:
      now.Year = static_cast<uint16_t>(typed);
      break;
  }
  StoreTyped(d->control, now);
}
