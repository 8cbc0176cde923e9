// A one-line entry drawn in its control row, the prompt at the left and a box at the value
// column, and the numeric control built on it: the box shows the question's value in
// hexadecimal, unsigned or signed decimal; typed digits are checked against the range on
// Enter, and '+' and '-' step the value and store it at once.
#pragma once

#include "tui/TuiPopup.h"

struct TUI_EDIT_FIELD {
  TUI_CONTROL control;  // its state byte is the editing flag
  char16_t* text;       // owned, max length + 1 characters
  char16_t* backup;     // owned: the text before editing began
  uint16_t valueColumn;
  uint16_t maxLength;
  uint16_t visibleWidth;
  uint8_t focusedPromptColour;
  uint8_t promptColour;
  uint8_t focusedBoxColour;
  uint8_t focusedBoxBackground;
  uint8_t editingBoxColour;
  char16_t maskCharacter;
};

enum NUMBER_FORMAT : uint8_t {
  NUMBER_FORMAT_HEX = 16,
  NUMBER_FORMAT_UNSIGNED = 10,
  NUMBER_FORMAT_SIGNED = 32,
};

struct TUI_NUMERIC {
  TUI_EDIT_FIELD field;
  uint8_t format;  // NUMBER_FORMAT
  int64_t minimum;
  int64_t maximum;
  uint64_t value;
  uint64_t step;
  uint8_t refreshCountdown;
  uint16_t width;  // the question's bytes: 1, 2, 4 or 8
};

struct TUI_NUMERIC_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};

extern const TUI_NUMERIC_METHODS TUI_NUMERIC_METHODS_TABLE;

EFI_STATUS TuiNumericCreate(TUI_OBJECT** object);
// A handler put in front of every numeric control's own HandleInput (null: none).
void SetNumericInputOverride(TUI_INPUT_OVERRIDE handler);

// The numeric's value rules. Hexadecimal and unsigned decimal questions compare, clamp and
// print their values unsigned; signed decimal ones in the question's width. A typed number is
// tested as typed, before it is cut to the width.
bool IsInRange(const TUI_NUMERIC& numeric, uint64_t value);
void FormatNumericText(TUI_NUMERIC& numeric, uint64_t value);
// One step up (KEYCODE_PLUS) or down; a step past a bound changes nothing.
bool StepValue(const TUI_NUMERIC& numeric, uint64_t* value, uint64_t action);
