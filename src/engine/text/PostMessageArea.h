// The scrolling message area of the text POST screen, behind the POST screen interface's
// PrintPostLine and PrintPostText. Before the text POST screen shows it, messages collect in
// the screen buffer unflushed; once shown, every message reaches the console at once.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

struct POST_MESSAGE_AREA {
  uint64_t left = 0;
  uint64_t top = 0;
  uint64_t right = 100;  // the column just right of the area
  uint64_t bottom = 31;  // the last row of the area
  uint64_t cursorColumn = 0;
  uint64_t cursorRow = 0;
  bool shown = false;
  uint8_t textAttribute = 0;
};
POST_MESSAGE_AREA& PostArea();

enum POST_MESSAGE_MODE : uint8_t {
  POST_MESSAGE_CONTINUE = 0,  // carry on at the cursor (PrintPostText)
  POST_MESSAGE_LINE = 1,      // a line of its own (PrintPostLine)
};

// Prints a text into the area; carriage returns and line feeds move the cursor as on a
// terminal. Always SUCCESS.
EFI_STATUS PrintPostMessage(const char16_t* text, uint8_t lineMode);
// Moves the area's rows up by one and blanks its last row.
void ScrollPostMessageArea();
// Shows the area below the small logo: the first call moves what was printed so far to start at
// `firstFreeRow` (dropping the oldest lines that do not fit), later calls only redraw.
void ShowPostMessageArea(uint64_t firstFreeRow);
// Re-lays the rows printed so far for a narrower screen of `columns` columns; the caller then
// sets the new geometry.
void RepackScreenRows(uint64_t columns);
