// The controls of the PASSWORD and STRING questions: a prompt in the control list; Enter opens
// an edit popup. The password control runs the change dialogue (current password, new password,
// confirmation) and hands the new password to its frame; the string control edits its text
// within the question's length limits.
#pragma once

#include "tui/TuiPopup.h"

struct TUI_PASSWORD {
  TUI_CONTROL control;
  uint8_t focusedColourA;  // used instead of colourA and colourB while focused
  uint8_t focusedColourB;
};

struct TUI_STRING {
  TUI_CONTROL control;
  uint8_t focusedColourA;
  uint8_t focusedColourB;
  char16_t* value;  // owned: maximum length + 1 characters, as the cache holds it
  uint16_t valueOffset;
  uint16_t valueLength;
  uint8_t focusedPromptColour;
  uint8_t promptColour;
  uint8_t refreshCountdown;
};

struct TUI_TEXT_QUESTION_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};

extern const TUI_TEXT_QUESTION_METHODS TUI_PASSWORD_METHODS_TABLE;
extern const TUI_TEXT_QUESTION_METHODS TUI_STRING_METHODS_TABLE;

EFI_STATUS TuiPasswordCreate(TUI_OBJECT** object);
EFI_STATUS TuiStringCreate(TUI_OBJECT** object);

// One edit popup over the question, titled with the prompt string. SUCCESS with *text replaced
// by a new pool copy of what was entered (the old one wiped and freed); UNSUPPORTED for Esc,
// *text unchanged. A password popup shows "*" and takes its prompt from the engine's strings.
EFI_STATUS PromptPasswordText(TUI_CONTROL* control, EFI_STRING_ID prompt, char16_t** text);
EFI_STATUS PromptStringText(TUI_CONTROL* control, EFI_STRING_ID prompt, char16_t** text);

// True when the typed text is the stored password of the control's question.
bool VerifyCurrentPassword(const TUI_CONTROL& control, const char16_t* typed);
