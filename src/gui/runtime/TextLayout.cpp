#include "gui/runtime/TextLayout.h"

#include <algorithm>

#include "engine/support/ColourCodes.h"
#include "gui/runtime/TextColourScanner.h"
#include "gui/runtime/TextMeasure.h"

namespace gui {
namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kSpace = 32;
constexpr float kCaretHeight = 16;

// Measures with no glyphs at all: what a layout without a paint sees.
const TextPaint& NoPaint() {
  static const TextPaint paint;
  return paint;
}

bool EndsLine(char16_t unit) { return unit == kLineFeed || unit == 0; }

float Truncate(float v) { return static_cast<float>(static_cast<int64_t>(v)); }

}  // namespace

void CTextLayout::SetText(std::u16string_view source, const TextPaint* paint) {
  source_ = source;
  copy_ = StripColourCodes(source);
  paint_ = paint;
}

size_t CTextLayout::NextLine(std::u16string_view rest, const TextPaint& paint, float width) const {
  const bool fit = mode == TextLayoutMode::kOneLineFit || mode == TextLayoutMode::kLinesFit;
  return fit ? FitTextToWidth(rest, paint, width) : BreakLineAtWord(rest, paint, width);
}

uint32_t CTextLayout::CountLines() const {
  const float width = box.right - box.left;
  if (width <= 0) return 0;
  const TextPaint& paint = paint_ != nullptr ? *paint_ : NoPaint();
  const bool fit = mode == TextLayoutMode::kLinesFit;
  uint32_t lines = 0;
  for (std::u16string_view rest = copy_; !rest.empty();) {
    const size_t n = fit ? FitTextToWidth(rest, paint, width) : BreakLineAtWord(rest, paint, width);
    ++lines;
    rest.remove_prefix(std::max<size_t>(n, 1));
  }
  return std::max<uint32_t>(lines, 1);
}

float CTextLayout::GetTextHeight() const {
  return static_cast<float>(CountLines()) * LineHeight(paint_ != nullptr ? *paint_ : NoPaint());
}

void CTextLayout::RecordLine(size_t line, size_t start, size_t consumed, std::u16string_view text,
                             float y) {
  lineBaselines_[line] = Truncate(y);
  lineStarts_[line] = start;
  // A line feed, or a space that more text follows, does not count as part of the line.
  const char16_t last = text[consumed - 1];
  const bool trailing =
      last == kLineFeed || (last == kSpace && consumed < text.size() && text[consumed] != 0);
  lineEnds_[line] = trailing ? consumed - 1 : consumed;
}

void CTextLayout::Draw(canvas::Canvas& canvas, std::u16string_view text, const TextPaint& paint) {
  const float boxWidth = box.right - box.left;
  if (boxWidth <= 0 || text.empty()) return;
  TextPaint current = paint;
  // Tabs, carriage returns and line feeds are drawn as spaces; the caller's text stays as is.
  std::u16string work(text);
  TextColourScanner colours(source_);
  const float xBase = paint.align == TextAlign::kLeft     ? 0
                      : paint.align == TextAlign::kCentre ? boxWidth * 0.5f
                                                          : boxWidth;
  const float x0 = box.left + xBase;
  const float h = LineHeight(paint);
  float textHeight = h;
  if (mode == TextLayoutMode::kLinesWords && verticalAlign != VerticalAlign::kTop) {
    uint32_t lines = 0;
    for (std::u16string_view rest = text; !rest.empty(); ++lines)
      rest.remove_prefix(std::max<size_t>(BreakLineAtWord(rest, paint, boxWidth), 1));
    textHeight = static_cast<float>(lines) * h;
  }
  const float boxHeight = box.bottom - box.top;
  const float yOffset = verticalAlign == VerticalAlign::kTop      ? 0
                        : verticalAlign == VerticalAlign::kBottom ? boxHeight - textHeight
                                                                  : (boxHeight - textHeight) * 0.5f;
  const canvas::FontMetrics metrics = paint.font.Metrics();
  float y = yOffset + box.top - metrics.ascent;
  lastLine_ = 0;
  lineStarts_[0] = 0;
  size_t consumed = 0;
  bool caretPlaced = false;
  const bool oneLine = mode == TextLayoutMode::kOneLineWords || mode == TextLayoutMode::kOneLineFit;

  for (size_t s = 0;;) {
    const size_t n = NextLine(std::u16string_view(work).substr(s), current, boxWidth);
    if (n == 0) break;
    consumed += n;
    RecordLine(lastLine_, consumed - n, consumed, work, y);
    size_t walk = s;
    for (; walk < s + n && !EndsLine(work[walk]); ++walk)
      if (work[walk] == kTab || work[walk] == kCarriageReturn) work[walk] = kSpace;
    if (walk < work.size() && work[walk] == kLineFeed) work[walk] = kSpace;

    // Lines above the canvas are not drawn, but the colour scanner keeps pace with them.
    const bool above = metrics.descent + y + metrics.leading <= 0;
    const std::u16string_view line = std::u16string_view(work).substr(0, s + n);
    float pen = x0;
    for (size_t i = s; i < s + n;) {
      if (auto colour = colours.ReadSequences()) current.paint.color = *colour;
      const TextCharacter c = CharacterAt(line, i);
      if (!above) {
        canvas.DrawGlyph(current.font, c.code, pen, y, current.paint);
        pen += static_cast<float>(MeasureTextWidth(line.substr(i, c.units), current));
      }
      for (size_t unit = 0; unit < c.units; ++unit) colours.Advance();
      i += c.units;
    }
    if (!caretPlaced && caretIndex <= consumed) {
      caretPlaced = true;
      DrawCaret(canvas, text, std::u16string_view(work).substr(s, n), caretIndex + n - consumed, x0,
                y, h, paint);
    }
    // The next line must start above the box's bottom edge.
    if (oneLine || s + n >= work.size() || box.bottom <= metrics.ascent + y + h ||
        lastLine_ + 1u >= MAX_TEXT_LINES)
      break;
    s += n;
    y += h;
    ++lastLine_;
  }
  // An empty last line after a final line feed, for the caret, while the tables have room.
  if (text.back() == kLineFeed && lastLine_ + 1u < MAX_TEXT_LINES) {
    ++lastLine_;
    lineBaselines_[lastLine_] = Truncate(y + h);
    lineStarts_[lastLine_] = consumed;
    lineEnds_[lastLine_] = consumed;
  }
}

void CTextLayout::DrawCaret(canvas::Canvas& canvas, std::u16string_view original,
                            std::u16string_view line, size_t offset, float x0, float y,
                            float lineHeight, const TextPaint& paint) const {
  if (!caretVisible) return;
  const auto w = static_cast<float>(MeasureTextWidth(line.substr(0, offset), paint));
  bool nextLine = false;
  if (caretIndex > 0 && caretIndex <= original.size()) {
    const char16_t before = original[caretIndex - 1];
    for (size_t k = 0; k <= lastLine_ && !nextLine; ++k)
      nextLine = caretIndex == lineEnds_[k] + 1 && (before == kLineFeed || before == kSpace);
  }
  const float x = nextLine ? x0 : x0 + w;
  const float top = nextLine ? y + lineHeight : y;
  canvas.DrawLine({x, top}, {x, top - kCaretHeight}, paint.paint);
}

int32_t CTextLayout::LineWidth(uint32_t line, size_t units) const {
  const TextPaint& paint = paint_ != nullptr ? *paint_ : NoPaint();
  const size_t start = std::min(lineStarts_[line], copy_.size());
  return MeasureTextWidth(std::u16string_view(copy_).substr(start, units), paint);
}

size_t CTextLayout::UnitsBeforeX(uint32_t line, float x) const {
  const size_t start = lineStarts_[line];
  const size_t last = lineEnds_[line] > start ? lineEnds_[line] - start : 0;
  size_t k = 0;
  while (k < last && static_cast<float>(LineWidth(line, k)) < x) ++k;
  return k;
}

size_t CTextLayout::IndexAtX(int32_t kind, uint32_t line, float x) const {
  if (line >= MAX_TEXT_LINES) return 0;
  const size_t k = UnitsBeforeX(line, x);
  const size_t i = lineStarts_[line] + k;
  if (static_cast<float>(LineWidth(line, k)) == x) return i;
  const char16_t unit = i < copy_.size() ? copy_[i] : 0;
  if (EndsLine(unit) || kind == INDEX_AT_X_MOVE_UP) return i;
  if (kind == INDEX_AT_X_MOVE_DOWN) return i > 0 ? i - 1 : 0;
  return 0;
}

uint16_t CTextLayout::NearestIndexAtX(uint32_t line, float x) const {
  if (copy_.empty() || line >= MAX_TEXT_LINES) return 0;
  size_t k = UnitsBeforeX(line, x);
  if (k > 0) {
    const auto w = static_cast<float>(LineWidth(line, k));
    const auto d = static_cast<float>(LineWidth(line, k - 1));
    if (x - d < w - x) --k;
  }
  return static_cast<uint16_t>(lineStarts_[line] + k);
}

}  // namespace gui
