// The time and date controls: the prompt at the left and the value in brackets at the value
// column, hour, minute and second or the weekday with month, day and year. One field is
// selected; Tab, Shift+Tab and Enter move the selection, typed digits replace the field's,
// '+' and '-' step it and store the value at once. The field routines are shared with the
// graphical screens, which use them on these same control objects.
#pragma once

#include "tui/TuiPopup.h"

// The fields both controls begin with.
struct TUI_CLOCK_FIELDS {
  uint8_t focusedPromptColour;
  uint8_t promptColour;
  uint8_t valueColumn;
  uint8_t selectedField;  // time: 0 hour, 1 minute, 2 second; date: 0 month, 1 day, 2 year
  uint8_t selectedColour;
  uint8_t selectedBackground;
  uint8_t digitColour;
};

struct TUI_TIME {
  TUI_CONTROL control;  // its state byte is the editing flag
  TUI_CLOCK_FIELDS clock;
  uint16_t lowerBound;
  uint16_t upperBound;
  uint8_t refreshCountdown;
  EFI_TIME* time;  // owned: the value Draw read and ApplyTimeFieldText stores
};

struct TUI_DATE {
  TUI_CONTROL control;
  TUI_CLOCK_FIELDS clock;
  uint8_t refreshCountdown;
};

struct TUI_CLOCK_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};

extern const TUI_CLOCK_METHODS TUI_TIME_METHODS_TABLE;
extern const TUI_CLOCK_METHODS TUI_DATE_METHODS_TABLE;

EFI_STATUS TuiTimeCreate(TUI_OBJECT** object);
// A handler put in front of every time or date control's own HandleInput (null: none).
void SetTimeInputOverride(TUI_INPUT_OVERRIDE handler);
void SetDateInputOverride(TUI_INPUT_OVERRIDE handler);
EFI_STATUS TuiDateCreate(TUI_OBJECT** object);

// The digits of the selected field while it is edited: two for a time field, up to four for a
// date field; every print into them is bounded by their size.
inline constexpr size_t kTimeTypedDigits = 3;
inline constexpr size_t kDateTypedDigits = 5;
char16_t* TimeTypedDigits();
char16_t* DateTypedDigits();

void DecrementTimeField(TUI_TIME* control);
void IncrementTimeField(TUI_TIME* control);
void ApplyTimeFieldText(TUI_TIME* control);
void DecrementDateField(TUI_DATE* control);
void IncrementDateField(TUI_DATE* control);
void ApplyDateFieldText(TUI_DATE* control);
