#include "engine/text/PostMessageArea.h"

#include <algorithm>
#include <string_view>

#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "engine/text/TextWidthInternal.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"

namespace {

platform::PerBinding<POST_MESSAGE_AREA> gPostArea;

void MoveCell(SCREEN_BUFFER& screen, uint64_t from, uint64_t to) {
  screen.Character[to] = screen.Character[from];
  screen.Attribute[to] = screen.Attribute[from];
}

// Draws the first `count` characters of `segment`.
void DrawSegment(uint64_t column, uint64_t row, std::u16string_view segment, size_t count,
                 uint8_t attribute) {
  auto copy = platform::MakePoolArray<char16_t>(count + 1);
  if (!copy) return;
  std::copy_n(segment.begin(), count, copy.get());
  DrawString(column, row, copy.get(), attribute);
}

// Moves the rows printed before the area was shown down by `rows` rows, leaving what they
// left behind blank.
void MovePrintedRowsDown(SCREEN_BUFFER& screen, const POST_MESSAGE_AREA& area, uint64_t rows) {
  uint64_t columns = TextColumns();
  uint64_t first = area.top * columns;
  uint64_t end = std::min<uint64_t>(area.cursorRow * columns, kScreenCells);
  for (uint64_t cell = end; cell-- > first;) {
    uint64_t to = cell + rows * columns;
    if (to < kScreenCells) MoveCell(screen, cell, to);
    screen.Character[cell] = u' ';
    screen.Attribute[cell] = kAttributeReset;
  }
}

}  // namespace

POST_MESSAGE_AREA& PostArea() { return gPostArea.Get(); }

void ScrollPostMessageArea() {
  SCREEN_BUFFER* screen = ScreenBuffer();
  if (screen == nullptr) return;
  const POST_MESSAGE_AREA& area = PostArea();
  uint64_t columns = TextColumns();
  for (uint64_t row = area.top; row < area.bottom; ++row) {
    for (uint64_t column = area.left; column < area.right; ++column) {
      uint64_t to = row * columns + column;
      uint64_t from = to + columns;
      if (from < kScreenCells) MoveCell(*screen, from, to);
    }
  }
  for (uint64_t column = area.left; column < area.right; ++column) {
    uint64_t cell = area.bottom * columns + column;
    if (cell < kScreenCells) screen->Character[cell] = u' ';
  }
}

EFI_STATUS PrintPostMessage(const char16_t* text, uint8_t lineMode) {
  if (text == nullptr) return EFI_SUCCESS;
  POST_MESSAGE_AREA& area = PostArea();
  const bool line = lineMode == POST_MESSAGE_LINE;
  if (line && area.cursorRow > area.bottom) {
    ScrollPostMessageArea();
    area.cursorRow = area.bottom;
    area.cursorColumn = area.left;
  }

  std::u16string_view rest(text);
  uint64_t k = 0;
  while (true) {
    size_t end = 0;
    while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') ++end;
    std::u16string_view segment = rest.substr(0, end);
    uint64_t limit = line ? area.right : TextColumns();
    uint64_t room = limit > area.cursorColumn ? limit - area.cursorColumn : 0;
    size_t count = CharsFitting(segment, room);
    // A glyph wider than the whole row still has to make progress.
    if (count == 0 && !segment.empty() && area.cursorColumn == 0) count = 1;
    uint64_t row = area.cursorRow + k;
    if (line && row >= TextRows()) {
      ScrollPostMessageArea();
      row = TextRows() - 1;
    }
    DrawSegment(area.cursorColumn, row, segment, count, area.textAttribute);
    area.cursorColumn += count;

    bool cut = count < segment.size();
    if (cut) {
      rest.remove_prefix(count);
    } else if (end == rest.size()) {
      break;
    } else if (rest[end] == u'\r' && (end + 1 == rest.size() || rest[end + 1] != u'\n')) {
      rest.remove_prefix(end + 1);  // a lone carriage return: the next segment overwrites
      area.cursorColumn = 0;
      continue;
    } else {
      rest.remove_prefix(end + (rest[end] == u'\r' ? 2 : 1));
    }
    area.cursorColumn = 0;
    ++k;
  }

  if (area.shown) {
    MarkRowsDirty(area.top, area.cursorRow + k);
    FlushScreenBuffer();
  }
  if (line) {
    area.cursorColumn = area.left;
    area.cursorRow = std::min(area.cursorRow + k + 1, TextRows());
  } else {
    if (area.cursorColumn > TextColumns()) area.cursorColumn %= TextColumns();
    area.cursorRow += k;
    if (area.cursorRow > area.bottom) {
      ScrollPostMessageArea();
      area.cursorRow = area.bottom;
    }
  }
  return EFI_SUCCESS;
}

void ShowPostMessageArea(uint64_t firstFreeRow) {
  POST_MESSAGE_AREA& area = PostArea();
  SCREEN_BUFFER* screen = ScreenBuffer();
  const uint64_t rows = TextRows();
  if (!area.shown && screen != nullptr) {
    // Keep the newest lines that fit between the free row and the bottom of the screen.
    if (area.cursorRow >= area.top && firstFreeRow <= rows &&
        area.cursorRow - area.top >= rows - firstFreeRow)
      area.top = firstFreeRow + area.cursorRow - rows - area.top;
    if (firstFreeRow > area.top && area.cursorRow > area.top) {
      MovePrintedRowsDown(*screen, area, firstFreeRow - area.top);
      area.cursorRow += firstFreeRow - area.top;
      area.top = firstFreeRow;
    } else if (firstFreeRow != area.top && area.cursorRow <= area.top) {
      area.cursorRow = firstFreeRow;
      area.top = firstFreeRow;
    }
    area.bottom = std::min(area.bottom, rows);
    area.right = std::min(area.right, TextColumns());
  }
  area.shown = true;
  if (area.cursorRow > area.top) {
    MarkRowsDirty(area.top, area.cursorRow - 1);
    FlushScreenBuffer();
  }
}

void RepackScreenRows(uint64_t columns) {
  SCREEN_BUFFER* screen = ScreenBuffer();
  const uint64_t stride = TextColumns();
  if (screen == nullptr || columns >= stride) return;
  const uint64_t printed = PostArea().cursorRow;
  for (uint64_t row = 0; row < printed; ++row) {
    for (uint64_t column = 0; column < columns; ++column) {
      uint64_t from = row * stride + column;
      if (from < kScreenCells) MoveCell(*screen, from, row * columns + column);
    }
  }
  uint64_t blankEnd = std::min<uint64_t>(printed * stride, kScreenCells);
  for (uint64_t cell = printed * columns; cell < blankEnd; ++cell) screen->Character[cell] = u' ';
}
