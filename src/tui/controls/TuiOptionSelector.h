// The control of a one-of question: the prompt at the left and the current option in brackets
// at the value column; '+' and '-' step through the options, wrapping, and store at once.
#pragma once

#include "tui/TuiPopup.h"

struct OPTION_ENTRY {
  EFI_STRING_ID text;
  uint64_t value;
};

struct TUI_OPTION_SELECTOR {
  TUI_CONTROL control;
  EFI_STRING_ID prompt;
  uint8_t focusedPromptColour;
  uint8_t promptColour;
  uint16_t valueColumn;
  uint8_t focusedValueColourA;
  uint8_t focusedValueColourB;
  uint8_t valueColour;
  uint16_t selected;
  uint16_t optionCount;
  uint16_t interactive;
  uint16_t questionId;
  OPTION_ENTRY* options;  // owned
  uint8_t refreshCountdown;
};

struct TUI_OPTION_SELECTOR_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};

extern const TUI_OPTION_SELECTOR_METHODS TUI_OPTION_SELECTOR_METHODS_TABLE;

EFI_STATUS TuiOptionSelectorCreate(TUI_OBJECT** object);

// Selects the option the stored value names. A value that names none is repaired in the cache
// with the standard default's option, else with the smallest option, written at the question's
// whole width.
void SyncSelectedOption(TUI_OPTION_SELECTOR* selector);
