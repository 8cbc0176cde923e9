// A multi-line text control: a subtitle or help text of a page, and the message inside every
// message box. Its text is the title string of its opcode, wrapped to its width.
#pragma once

#include "tui/TuiPopup.h"

struct TUI_WRAPPED_TEXT {
  TUI_CONTROL control;
  uint8_t alignment;  // TEXT_ALIGNMENT
  uint16_t linesShown;
  char16_t* blankLine;  // owned: width spaces
  uint16_t scrollOffset;
  uint8_t refreshCountdown;  // tick actions left before the control asks to be refreshed
};
static_assert(offsetof(TUI_WRAPPED_TEXT, blankLine) == 120);

struct TUI_WRAPPED_TEXT_METHODS {
  TUI_POPUP_METHODS base;  // slots 0 to 10
  EFI_STATUS (*SetAlignment)(TUI_CONTROL* control, uint8_t alignment);
};

extern const TUI_WRAPPED_TEXT_METHODS TUI_WRAPPED_TEXT_METHODS_TABLE;

// The kind of the frame that holds the item help, the one frame in which a wrapped text scrolls.
inline constexpr uint32_t FRAME_KIND_HELP = 2;

EFI_STATUS TuiWrappedTextCreate(TUI_OBJECT** object);

inline TUI_WRAPPED_TEXT* AsWrappedText(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_WRAPPED_TEXT*>(object);
}
