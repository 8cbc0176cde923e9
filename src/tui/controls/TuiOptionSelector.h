// The control of a one-of question (and of a checkbox, with its two states): the prompt at the
// left and the current option in brackets at the value column. Enter opens a list of all
// options; '+' and '-' step through them, wrapping, and store at once. On a slot of the engine's
// boot, legacy and driver orders '+' and '-' move the slot's entry up or down instead.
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
  TUI_OBJECT* listPopup;  // owned while open
  uint8_t popupClosed;    // set by the popup's notify function
  EFI_HII_HANDLE optionsHandle;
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

// The options as the form has them now, from *optionsHandle's strings; OUT_OF_RESOURCES when
// the array cannot be built.
EFI_STATUS ReadSelectorOptions(TUI_OPTION_SELECTOR* selector);
// Draws the open list popup alone; false when none is open.
bool DrawOpenPopup(TUI_OPTION_SELECTOR* selector);
// The prompt at the left, as the option selector draws it.
EFI_STATUS DrawSelectorPrompt(TUI_OPTION_SELECTOR* selector, uint8_t colour);
EFI_STATUS TuiOptionSelectorDestroy(TUI_OBJECT* object, uint8_t freeRecord);
EFI_STATUS TuiOptionSelectorInit(TUI_OBJECT* object, void* record);

// Set when a list popup of an option selector reports a choice, cleared once it is taken.
uint8_t& ListPopupChoiceMade();

// Selects the option the stored value names. A value that names none is repaired in the cache
// with the standard default's option, else with the smallest option, written at the question's
// whole width.
void SyncSelectedOption(TUI_OPTION_SELECTOR* selector);
