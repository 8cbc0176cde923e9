// The layout record of a label: lays a text out in a box line by line, draws it with its
// inline colour sequences and a caret, and remembers where each line starts, ends and lies,
// for the text field and the note editor to move their caret by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/canvas/Canvas.h"
#include "gui/runtime/TextPaint.h"

namespace gui {

inline constexpr size_t MAX_TEXT_LINES = 50;

enum class TextLayoutMode : uint8_t {
  kOneLineWords = 0,
  kLinesWords = 1,
  kOneLineFit = 2,
  kLinesFit = 3,
};
enum class VerticalAlign : uint8_t { kTop = 0, kCentre = 1, kBottom = 2 };

// Kinds of IndexAtX: the note editor's caret moves up and down.
inline constexpr int32_t INDEX_AT_X_MOVE_UP = 3;
inline constexpr int32_t INDEX_AT_X_MOVE_DOWN = 4;

class CTextLayout {
 public:
  canvas::Rect box;
  float lineFactor = 1;
  float lineExtra = 0;
  TextLayoutMode mode = TextLayoutMode::kOneLineWords;
  VerticalAlign verticalAlign = VerticalAlign::kTop;
  bool caretVisible = false;
  uint16_t caretIndex = 0;

  // Keeps the source by reference and its copy without colour sequences; the paint measures.
  void SetText(std::u16string_view source, const TextPaint* paint);
  std::u16string_view Text() const { return copy_; }
  std::u16string_view Source() const { return source_; }

  uint32_t CountLines() const;
  float GetTextHeight() const;
  float LineHeight(const TextPaint& paint) const {
    return paint.TextSize() * lineFactor + lineExtra;
  }

  // Lays out and draws the text (the label passes its copy and its paint).
  void Draw(canvas::Canvas& canvas, std::u16string_view text, const TextPaint& paint);

  // Caret index on a line of the last Draw for a move up or down.
  size_t IndexAtX(int32_t kind, uint32_t line, float x) const;
  // Caret index nearest to x on a line of the last Draw, for a click.
  uint16_t NearestIndexAtX(uint32_t line, float x) const;

  uint16_t LastLine() const { return lastLine_; }
  size_t LineStart(size_t line) const { return lineStarts_[line]; }
  size_t LineEnd(size_t line) const { return lineEnds_[line]; }
  float LineBaseline(size_t line) const { return lineBaselines_[line]; }

 private:
  size_t NextLine(std::u16string_view rest, const TextPaint& paint, float width) const;
  void RecordLine(size_t line, size_t start, size_t consumed, std::u16string_view text, float y);
  void DrawCaret(canvas::Canvas& canvas, std::u16string_view original, std::u16string_view line,
                 size_t offset, float x0, float y, float lineHeight, const TextPaint& paint) const;
  // The smallest k up to the line's recorded end at which the first k units reach x.
  size_t UnitsBeforeX(uint32_t line, float x) const;
  int32_t LineWidth(uint32_t line, size_t units) const;

  std::u16string copy_;
  std::u16string_view source_;
  const TextPaint* paint_ = nullptr;
  uint16_t lastLine_ = 0;
  std::array<size_t, MAX_TEXT_LINES> lineEnds_{};
  std::array<size_t, MAX_TEXT_LINES> lineStarts_{};
  std::array<float, MAX_TEXT_LINES> lineBaselines_{};
};

}  // namespace gui
