#include "screens/glue/TextControlHandlers.h"

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "forms/callbacks/ControlRefresh.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiDateTime.h"
#include "tui/controls/TuiNumeric.h"
#include "tui/frames/TuiScreen.h"

namespace {

constexpr uint8_t kEditing = 1;
constexpr uint8_t kFields = 3;

TUI_CONTROL* ControlOf(TUI_OBJECT* object) { return reinterpret_cast<TUI_CONTROL*>(object); }
bool Editing(const TUI_CONTROL& c) { return c.state == kEditing; }
uint8_t RefreshInterval(const TUI_CONTROL& c) {
  return static_cast<uint8_t>((c.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

// A tick counts a refreshing control down; at its last tick the value is read again. While a
// popup of the page is open its control owns the screen, so nothing refreshes behind it.
EFI_STATUS Tick(TUI_CONTROL* c, uint8_t* countdown) {
  if (Editing(*c) || RefreshInterval(*c) == 0) return EFI_UNSUPPORTED;
  if (TUI_PAGE* page = CurrentPageObject(); page != nullptr && HasOpenControlPopup(page))
    return EFI_UNSUPPORTED;
  if (*countdown > 1) {
    --*countdown;
    return EFI_UNSUPPORTED;
  }
  *countdown = RefreshInterval(*c);
  return forms::RefreshControlValue(c->control);
}

// The action of a key, or Enter for a pointer press that the class's own handler takes as one.
uint64_t ActionOf(TUI_INPUT_EVENT* event) {
  if (event->actionType == INPUT_ACTION_KEY)
    return MapKeyToAction(event->action.key, MapKeyByTable);
  return KEYCODE_ENTER;
}

// The keys both clocks share. `store` writes a pending entry of the selected field; `step` steps
// it up (true) or down; typed digits and pointer presses stay with the class's own handler,
// which draws the entry and tests the press against the control's place.
template <typename Store, typename Step>
EFI_STATUS ClockKey(TUI_OBJECT* object, TUI_INPUT_EVENT* event, TUI_HANDLE_INPUT own, Store store,
                    Step step) {
  TUI_CONTROL* c = ControlOf(object);
  if ((c->control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0) return EFI_UNSUPPORTED;
  if (event->actionType == INPUT_ACTION_POINTER) return own(object, event);
  auto& clock =
      *reinterpret_cast<TUI_CLOCK_FIELDS*>(reinterpret_cast<uint8_t*>(c) + sizeof(TUI_CONTROL));
  switch (const uint64_t action = ActionOf(event)) {
    case KEYCODE_TAB:
    case KEYCODE_ENTER:
      store();
      clock.selectedField = static_cast<uint8_t>((clock.selectedField + 1) % kFields);
      return EFI_SUCCESS;
    case KEYCODE_SHIFT_TAB:
      store();
      clock.selectedField = static_cast<uint8_t>((clock.selectedField + kFields - 1) % kFields);
      return EFI_SUCCESS;
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      store();
      step(action == KEYCODE_PLUS);
      c->state = kEditing;
      return EFI_SUCCESS;
    case KEYCODE_ESCAPE:
      if (!Editing(*c)) return EFI_UNSUPPORTED;
      c->state = 0;
      return EFI_SUCCESS;
    case KEYCODE_DIGIT:
      return own(object, event);
    default:
      store();
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS TimeInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event, TUI_HANDLE_INPUT own) {
  auto* t = reinterpret_cast<TUI_TIME*>(object);
  if (event->actionType == INPUT_ACTION_TICK) return Tick(&t->control, &t->refreshCountdown);
  if (t->control.focused == 0) return EFI_UNSUPPORTED;
  if (event->actionType != INPUT_ACTION_KEY && event->actionType != INPUT_ACTION_POINTER)
    return EFI_UNSUPPORTED;
  const EFI_STATUS status = ClockKey(
      object, event, own,
      [t] {
        if (Editing(t->control)) ApplyTimeFieldText(t);
      },
      [t](bool up) { up ? IncrementTimeField(t) : DecrementTimeField(t); });
  // Every time key ends with the entry's digit count and position reset.
  t->lowerBound = 0;
  t->upperBound = 0xFFFF;
  return status;
}

EFI_STATUS DateInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event, TUI_HANDLE_INPUT own) {
  auto* d = reinterpret_cast<TUI_DATE*>(object);
  if (event->actionType == INPUT_ACTION_TICK) return Tick(&d->control, &d->refreshCountdown);
  if (d->control.focused == 0) return EFI_UNSUPPORTED;
  if (event->actionType != INPUT_ACTION_KEY && event->actionType != INPUT_ACTION_POINTER)
    return EFI_UNSUPPORTED;
  // Typed date digits are stored like the time's when the field is left.
  return ClockKey(
      object, event, own,
      [d] {
        if (Editing(d->control)) ApplyDateFieldText(d);
      },
      [d](bool up) { up ? IncrementDateField(d) : DecrementDateField(d); });
}

// A numeric keeps its own keys: its entry, range test and steps.
EFI_STATUS NumericInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event, TUI_HANDLE_INPUT own) {
  auto* n = reinterpret_cast<TUI_NUMERIC*>(object);
  if (event->actionType == INPUT_ACTION_TICK) return Tick(&n->field.control, &n->refreshCountdown);
  return own(object, event);
}

}  // namespace

void InstallTextControlHandlers() {
  SetTimeInputOverride(TimeInput);
  SetDateInputOverride(DateInput);
  SetNumericInputOverride(NumericInput);
}
