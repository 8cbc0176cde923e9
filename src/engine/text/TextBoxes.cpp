/*
 * Draws boxes into the live screen buffer: filled areas, line-drawn frames, and windows made of a
 * shadow, a fill and a frame. FillArea writes the cells itself, while frames go through DrawString
 * with kAttributeKeep and so take the colours the fill left, which is why the fill comes first. No
 * row is marked dirty here; that stays with the caller.
 */
#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "platform/Pool.h"

namespace {

constexpr char16_t kTopLeft = u'\x250C';
constexpr char16_t kTopRight = u'\x2510';
constexpr char16_t kBottomLeft = u'\x2514';
constexpr char16_t kBottomRight = u'\x2518';
constexpr char16_t kHorizontal = u'\x2500';
constexpr char16_t kVertical = u'\x2502';

// A frame row: a corner, the line, a corner.
void DrawFrameRow(char16_t* line, uint64_t width, uint64_t column, uint64_t row, char16_t left,
                  char16_t right) {
  line[0] = left;
  for (uint64_t i = 1; i + 1 < width; ++i) line[i] = kHorizontal;
  line[width - 1] = right;
  line[width] = u'\0';
  DrawString(column, row, line, kAttributeKeep);
}

}  // namespace

void FillArea(uint64_t column, uint64_t row, uint64_t width, uint64_t height, uint8_t attribute) {
  SCREEN_BUFFER* live = ScreenBuffer();
  SCREEN_BUFFER* flushed = FlushedScreen();
  uint64_t rows = TextRows();
  uint64_t columns = TextColumns();
  // The tests for zero rows and columns, and for a start at the last column, keep the unsigned
  // subtractions below from wrapping.
  if (live == nullptr || columns == 0 || rows == 0 || column >= columns - 1) return;
  // The last row and column stay: writing the bottom-right cell would scroll the console.
  uint64_t bottom = row + height >= rows - 1 ? rows - 1 : row + height;
  // With 80 columns, column 70 and width 20 give 90 >= 79, so width becomes 9 and columns 70 to 78
  // are filled.
  if (column + width >= columns - 1) width = columns - column - 1;
  for (uint64_t r = row; r < bottom; ++r) {
    uint64_t first = r * columns + column;
    // A wide glyph just left of the area loses its right half: it becomes a space.
    if (column > 0 && flushed != nullptr && IsWideGlyph(flushed->Character[first - 1]))
      live->Character[first - 1] = u' ';
    for (uint64_t cell = first; cell < first + width && cell < kScreenCells; ++cell) {
      live->Character[cell] = u' ';
      live->Attribute[cell] = attribute;
    }
  }
}

void DrawFrame(uint64_t column, uint64_t row, uint64_t width, uint64_t height) {
  if (height == 0 || width < 2) return;
  auto line = platform::MakePoolArray<char16_t>(width + 1);
  if (!line) return;
  DrawFrameRow(line.get(), width, column, row, kTopLeft, kTopRight);
  // A height of 1 has only the top row; without this test the bottom corners would overwrite it.
  if (height > 1)
    DrawFrameRow(line.get(), width, column, row + height - 1, kBottomLeft, kBottomRight);
  const char16_t side[2] = {kVertical, u'\0'};
  // Sides go strictly between the two frame rows: row 5 with height 4 puts them on rows 6 and 7.
  for (uint64_t r = row + 1; r + 1 < row + height; ++r) {
    DrawString(column, r, side, kAttributeKeep);
    DrawString(column + width - 1, r, side, kAttributeKeep);
  }
}

void DrawWindow(uint64_t column, uint64_t row, uint64_t width, uint64_t height, uint8_t attribute,
                bool frame, bool shadow) {
  // The shadow is the same box in attribute 0, moved two columns right and one row down. The fill
  // after it covers the overlap, so only the right and bottom edges stay visible.
  if (shadow) FillArea(column + 2, row + 1, width, height, 0);
  FillArea(column, row, width, height, attribute);
  if (frame && width != 0) DrawFrame(column, row, width, height);
}
