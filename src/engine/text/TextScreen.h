// The engine's text screen. Nothing the engine shows goes straight to the console: every text is
// drawn into a shadow of the screen, one UCS-2 character and one EFI text attribute per cell,
// and FlushScreenBuffer writes the rows marked dirty, skipping cells the console already shows.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

// Cells of a buffer whatever the geometry: 31 rows of 100 columns use all of them, 24 x 80 uses
// 1920. Rows are packed with the current column count as stride.
inline constexpr size_t kScreenCells = 3100;

inline constexpr uint32_t SignatureOf(char a, char b, char c, char d) {
  return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16 |
         static_cast<uint32_t>(d) << 24;
}
inline constexpr uint32_t SCREEN_BUFFER_LIVE_SIGNATURE = SignatureOf('S', 'A', 'C', 'T');
inline constexpr uint32_t SCREEN_BUFFER_SAVED_SIGNATURE = SignatureOf('S', 'S', 'A', 'V');

struct SCREEN_BUFFER {
  uint32_t Signature;
  uint8_t Attribute[kScreenCells];
  char16_t Character[kScreenCells];
};
static_assert(offsetof(SCREEN_BUFFER, Attribute) == 4);
static_assert(offsetof(SCREEN_BUFFER, Character) == 3104);
static_assert(sizeof(SCREEN_BUFFER) == 9304);

// EFI text attributes the screen code writes itself.
inline constexpr uint8_t kAttributeReset = 0x07;     // light grey on black: every cell at reset
inline constexpr uint8_t kAttributeCellChar = 0x0F;  // white on black: PutCellChar
inline constexpr uint8_t kAttributeKeep = 0x00;      // given to a drawing call: cells keep theirs

// A bound of the dirty range that holds this value means that no row is dirty.
inline constexpr uint64_t kNoDirtyRow = 0xFFFF;

struct DIRTY_ROWS {
  uint64_t first = kNoDirtyRow;
  uint64_t last = kNoDirtyRow;
};

// The live buffer every drawing routine writes, and the copy of what the console shows (zero at
// first, so the first flush redraws everything). Null until AllocateScreenBuffers.
SCREEN_BUFFER* ScreenBuffer();
SCREEN_BUFFER* FlushedScreen();
DIRTY_ROWS& DirtyRows();

// Allocates both buffers anew (the flushed copy zero-filled) and resets the live one.
// OUT_OF_RESOURCES when the pool is exhausted.
EFI_STATUS AllocateScreenBuffers(void* ignored);

// Widens the dirty range to cover rows first to last.
void MarkRowsDirty(uint64_t first, uint64_t last);

// Signature "SACT", every attribute 7, every character a space.
void ResetScreenBuffer();
// Records that the console was cleared: the flushed copy then holds what the console shows, a
// space in attribute 7 in every cell, so the next flush writes every cell that is not blank.
void MarkConsoleCleared();
// Records that the console may show anything now (a dialog of the platform's screen service,
// which keeps no copy in these buffers, drew over it): the next flush writes every cell again.
void ForgetConsoleContents();
// ResetScreenBuffer, clears the console and marks every row dirty (no flush).
void ClearScreen();
// A pool copy of the live buffer with signature "SSAV", or null when the pool is exhausted.
SCREEN_BUFFER* SaveScreen();
// Brings a saved copy back, redraws every row and frees the copy; `saved` is cleared, so a
// second restore through the same pointer changes nothing. Null or a buffer that is not a saved
// copy is ignored.
void RestoreScreen(SCREEN_BUFFER*& saved);

// Writes the dirty rows of the live buffer to the console output; see ScreenFlush.cpp.
void FlushScreenBuffer();
void WriteRowsPlain(uint64_t firstRow, uint64_t lastRow);

// Drawing. Column and row are cell coordinates; none of these marks rows or flushes. A text may
// carry colour changes: ESC "[" intensity ";" foreground ";" background "m", each number
// optional, computed from the attribute the call was given.
void DrawString(uint64_t column, uint64_t row, const char16_t* text, uint8_t attribute);

enum TEXT_ALIGNMENT : uint8_t {
  TEXT_ALIGN_CENTRE = 0,
  TEXT_ALIGN_LEFT = 1,
  TEXT_ALIGN_RIGHT = 2,
};
// Within the columns from start up to but not including end.
void DrawStringAligned(uint64_t start, uint64_t end, uint64_t row, uint8_t alignment,
                       const char16_t* text, uint8_t attribute);
// Wraps the text to `width` columns and draws at most `maxLines` lines, one per row downward.
void DrawTextLines(uint64_t column, uint64_t row, uint64_t width, uint64_t maxLines,
                   const char16_t* text, uint8_t attribute);
// Writes one character into a cell with attribute 0x0F.
void PutCellChar(char16_t character, uint64_t cell);
// The last screen row and column are never filled, so a box reaching them loses them.
void FillArea(uint64_t column, uint64_t row, uint64_t width, uint64_t height, uint8_t attribute);
// A box-drawing frame that takes the attributes of the cells under it.
void DrawFrame(uint64_t column, uint64_t row, uint64_t width, uint64_t height);
void DrawWindow(uint64_t column, uint64_t row, uint64_t width, uint64_t height, uint8_t attribute,
                bool frame, bool shadow);

// Measuring and wrapping. Display widths are whole columns: a wide glyph takes two, a colour
// sequence none.
// A new pool text in which every line ends with a line feed, or null on exhausted pool.
char16_t* WrapText(const char16_t* text, uint64_t width, uint64_t* lineCount);
// The number of leading characters whose display widths add up to no more than `columns`.
uint16_t GetCharsFittingWidth(const char16_t* text, uint64_t columns);
bool IsWideGlyph(char16_t character);
// The display width of a whole text in columns.
uint64_t TextColumnsOf(const char16_t* text);

#include "engine/text/PostMessageArea.h"  // IWYU pragma: export
#include "engine/text/TextStrings.h"      // IWYU pragma: export
#include "engine/text/TimerEvent.h"       // IWYU pragma: export
