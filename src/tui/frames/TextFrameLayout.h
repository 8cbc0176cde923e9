// Where the six frames of a text-mode setup page lie on the screen, and the column constants
// every control class measures from. Two layouts exist: 100 x 31 and 80 x 24.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"

// What a frame holds; a page has one frame of each kind.
inline constexpr uint32_t FRAME_KIND_CONTROLS = 0;  // the only kind that scrolls
inline constexpr uint32_t FRAME_KIND_TITLE = 1;
// FRAME_KIND_HELP (2) is the wrapped text's own.
inline constexpr uint32_t FRAME_KIND_KEY_HELP = 3;
inline constexpr uint32_t FRAME_KIND_TAB_BAR = 4;
inline constexpr uint32_t FRAME_KIND_STATUS = 5;
// Filling a frame of this kind adds nothing and succeeds.
inline constexpr uint32_t FRAME_KIND_EMPTY = 7;
inline constexpr uint32_t kFramesPerPage = 6;

struct TEXT_FRAME_LAYOUT {
  uint32_t kind;
  uint8_t visible;
  uint8_t borderInset;  // 1: the contents stand one cell inside on every side
  uint8_t reserved6[2];
  uint8_t width;
  uint8_t height;
  uint8_t top;
  uint8_t left;
  uint8_t colourA;  // foreground part of the frame's attribute
  uint8_t colourB;  // background part
  uint8_t reserved14[6];
};
static_assert(sizeof(TEXT_FRAME_LAYOUT) == 20);
static_assert(offsetof(TEXT_FRAME_LAYOUT, width) == 8);
static_assert(offsetof(TEXT_FRAME_LAYOUT, colourA) == 12);

// The six rows of the current layout, in the order a page creates its frames.
const TEXT_FRAME_LAYOUT* TextFrameLayout();

// Columns between a frame's left edge and its controls.
uint8_t ControlIndent();
// Offset of a control's value part (a text's second column, a numeric's box) from its column.
uint8_t ValueColumn();
// Columns that the numeric, date, time and string controls take off their prompt's width.
uint8_t PromptIndent();

// Sets the console's text mode and picks the layout by the console width: the 100 x 31 one
// on a 100-column console, else the 80 x 24 one that is in force until this runs.
void InitTextFrameLayout();
