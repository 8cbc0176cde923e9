// Writing the screen buffer to the console. The console is slow, so only dirty rows are
// visited, and inside them long runs of cells that the console already shows are skipped.
#include <algorithm>
#include <cstring>

#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Console.h"

namespace {

// Runs shorter than this are written whole; longer unchanged stretches are worth skipping.
constexpr uint64_t kShortRun = 11;
// A run keeps going after its last change only when fewer cells than this follow.
constexpr uint64_t kTailWorthSkipping = 10;

class RowWriter {
 public:
  RowWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, const SCREEN_BUFFER& live,
            const SCREEN_BUFFER& flushed, char16_t* line)
      : console_(console), live_(live), flushed_(flushed), line_(line) {}

  void WriteRow(uint64_t row);

 private:
  uint64_t Cell(uint64_t row, uint64_t column) const { return row * TextColumns() + column; }
  uint64_t CellWidth(uint64_t cell) const { return IsWideGlyph(live_.Character[cell]) ? 2 : 1; }
  bool RowUnchanged(uint64_t row) const;
  bool AttributesUnchanged(uint64_t first, uint64_t end) const;
  void WriteRun(uint64_t row, uint64_t start, uint64_t end);
  void Output(uint64_t row, uint64_t start, uint64_t end);

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  const SCREEN_BUFFER& live_;
  const SCREEN_BUFFER& flushed_;
  char16_t* line_;
  int32_t attribute_ = -1;  // the attribute last set, -1 before the first
  uint64_t endColumn_ = 0;  // where the previous output left the cursor
  uint64_t endRow_ = 0;
  bool wrote_ = false;
};

bool RowWriter::RowUnchanged(uint64_t row) const {
  uint64_t first = Cell(row, 0);
  uint64_t count = std::min<uint64_t>(TextColumns(), kScreenCells - first);
  return std::memcmp(&live_.Attribute[first], &flushed_.Attribute[first], count) == 0 &&
         std::memcmp(&live_.Character[first], &flushed_.Character[first],
                     count * sizeof(char16_t)) == 0;
}

bool RowWriter::AttributesUnchanged(uint64_t first, uint64_t end) const {
  return std::memcmp(&live_.Attribute[first], &flushed_.Attribute[first], end - first) == 0;
}

void RowWriter::Output(uint64_t row, uint64_t start, uint64_t end) {
  size_t length = 0;
  for (uint64_t column = start; column < end;) {
    uint64_t cell = Cell(row, column);
    line_[length++] = live_.Character[cell];
    column += CellWidth(cell);
  }
  line_[length] = u'\0';
  uint8_t attribute = live_.Attribute[Cell(row, start)];
  if (attribute_ != attribute) {
    console_->SetAttribute(console_, attribute);
    attribute_ = attribute;
  }
  if (!wrote_ || endColumn_ != start || endRow_ != row || (start == 0 && row == 0))
    console_->SetCursorPosition(console_, start, row);
  console_->OutputString(console_, line_);
  wrote_ = true;
  endColumn_ = end;
  endRow_ = row;
  if (end >= TextColumns()) endColumn_ = 0, endRow_ = row + 1;
}

// One run of cells that share an attribute: written whole when short or recoloured, else only
// from its first change to a little after its last.
void RowWriter::WriteRun(uint64_t row, uint64_t start, uint64_t end) {
  uint64_t first = Cell(row, start);
  if (end - start < kShortRun || !AttributesUnchanged(first, Cell(row, end))) {
    Output(row, start, end);
    return;
  }
  uint64_t d = end;
  uint64_t e = start;
  for (uint64_t column = start; column < end; ++column) {
    uint64_t cell = Cell(row, column);
    if (live_.Character[cell] == flushed_.Character[cell]) continue;
    d = std::min(d, column);
    e = column;
  }
  if (d == end) return;
  // The old glyph's right half must be rewritten too when a narrow one replaces a wide one.
  uint64_t cellE = Cell(row, e);
  bool newWide = IsWideGlyph(live_.Character[cellE]);
  if ((!newWide && IsWideGlyph(flushed_.Character[cellE])) ||
      (newWide && e + 1 < end && IsWideGlyph(flushed_.Character[cellE + 1])))
    e = std::min(e + 1, end - 1);
  uint64_t from = d - start >= kShortRun ? d : start;
  uint64_t to = end;
  if (end - (e + 1) > kTailWorthSkipping) to = std::min(end, e + CellWidth(Cell(row, e)));
  Output(row, from, to);
}

void RowWriter::WriteRow(uint64_t row) {
  if (RowUnchanged(row)) return;
  const uint64_t columns = TextColumns();
  // The bottom-right cell is never written, so that the console does not scroll.
  uint64_t rowEnd = row + 1 == TextRows() ? columns - 1 : columns;
  rowEnd = std::min<uint64_t>(rowEnd, kScreenCells - Cell(row, 0));
  console_->EnableCursor(console_, false);
  console_->SetCursorPosition(console_, 0, row);
  wrote_ = true, endColumn_ = 0, endRow_ = row;
  for (uint64_t start = 0; start < rowEnd;) {
    uint8_t attribute = live_.Attribute[Cell(row, start)];
    uint64_t end = start;
    while (end < rowEnd && live_.Attribute[Cell(row, end)] == attribute)
      end = std::min(rowEnd, end + CellWidth(Cell(row, end)));
    WriteRun(row, start, end);
    start = end;
  }
}

void CopyRowsToFlushed(const SCREEN_BUFFER& live, SCREEN_BUFFER& flushed, uint64_t first,
                       uint64_t last) {
  uint64_t begin = first * TextColumns();
  uint64_t end = std::min<uint64_t>((last + 1) * TextColumns(), kScreenCells);
  if (begin >= end) return;
  std::memcpy(&flushed.Attribute[begin], &live.Attribute[begin], end - begin);
  std::memcpy(&flushed.Character[begin], &live.Character[begin], (end - begin) * sizeof(char16_t));
}

}  // namespace

void FlushScreenBuffer() {
  DIRTY_ROWS& dirty = DirtyRows();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  SCREEN_BUFFER* live = ScreenBuffer();
  SCREEN_BUFFER* flushed = FlushedScreen();
  if (dirty.first == kNoDirtyRow || dirty.last == kNoDirtyRow || console == nullptr ||
      live == nullptr || flushed == nullptr)
    return;
  uint64_t first = std::min(dirty.first, dirty.last);
  uint64_t last = std::max(dirty.first, dirty.last);
  if (first >= TextRows()) return;
  last = std::min(last, TextRows() - 1);

  auto line = platform::MakePoolArray<char16_t>(TextColumns() + 1);
  if (!line) {
    WriteRowsPlain(first, last);
    return;
  }
  RowWriter writer(console, *live, *flushed, line.get());
  for (uint64_t row = first; row <= last; ++row) writer.WriteRow(row);
  CopyRowsToFlushed(*live, *flushed, first, last);
  dirty = {};
}

void WriteRowsPlain(uint64_t firstRow, uint64_t lastRow) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  SCREEN_BUFFER* live = ScreenBuffer();
  if (console == nullptr || live == nullptr || firstRow >= TextRows()) return;
  lastRow = std::min(lastRow, TextRows() - 1);
  // The bottom-right cell stays unwritten here as well.
  uint64_t end = std::min<uint64_t>((lastRow + 1) * TextColumns(), kScreenCells);
  if (lastRow + 1 == TextRows()) --end;
  console->SetCursorPosition(console, 0, firstRow);
  int32_t attribute = -1;
  for (uint64_t cell = firstRow * TextColumns(); cell < end; ++cell) {
    if (attribute != live->Attribute[cell]) {
      attribute = live->Attribute[cell];
      console->SetAttribute(console, static_cast<UINTN>(attribute));
    }
    const char16_t single[2] = {live->Character[cell], u'\0'};
    console->OutputString(console, single);
  }
}
