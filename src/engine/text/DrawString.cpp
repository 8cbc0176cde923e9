#include <algorithm>

#include "engine/hii/TextWidth.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/text/ColourSequence.h"
#include "engine/text/TextScreen.h"
#include "engine/text/TextWidthInternal.h"
#include "platform/Pool.h"

namespace {

// The narrow and wide mode markers of UEFI strings take no cell.
constexpr char16_t kNarrowMarker = u'\xFFF0';
constexpr char16_t kWideMarker = u'\xFFF1';

size_t LengthOf(const char16_t* text) { return std::u16string_view(text).size(); }

}  // namespace

bool IsWideGlyph(char16_t character) {
  const char16_t single[2] = {character, u'\0'};
  return MeasureStringWidth(single) / kWidthUnitsPerColumn >= 2;
}

uint64_t CharColumns(char16_t character) {
  const char16_t single[2] = {character, u'\0'};
  return MeasureStringWidth(single) / kWidthUnitsPerColumn;
}

// The length of a colour sequence at the start of `text`, or 0. It takes no cell on the screen,
// so it adds nothing to a width.
size_t ColourSequenceAt(std::u16string_view text) {
  uint8_t ignored = 0;
  return text.empty() || text[0] != kEscapeChar ? 0 : ReadColourSequence(text, 0, &ignored);
}

uint64_t ColumnsOf(std::u16string_view text) {
  uint64_t columns = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (size_t sequence = ColourSequenceAt(text.substr(i))) {
      i += sequence - 1;
      continue;
    }
    columns += CharColumns(text[i]);
  }
  return columns;
}

size_t CharsFitting(std::u16string_view text, uint64_t columns) {
  uint64_t used = 0;
  size_t count = 0;
  while (count < text.size()) {
    if (size_t sequence = ColourSequenceAt(text.substr(count))) {
      count += sequence;
      continue;
    }
    uint64_t next = used + CharColumns(text[count]);
    if (next > columns) break;
    used = next;
    ++count;
  }
  return count;
}

uint64_t TextColumnsOf(const char16_t* text) { return text == nullptr ? 0 : ColumnsOf(text); }

uint16_t GetCharsFittingWidth(const char16_t* text, uint64_t columns) {
  if (text == nullptr) return 0;
  return static_cast<uint16_t>(std::min<size_t>(CharsFitting(text, columns), UINT16_MAX));
}

void DrawString(uint64_t column, uint64_t row, const char16_t* text, uint8_t attribute) {
  SCREEN_BUFFER* live = ScreenBuffer();
  if (live == nullptr || text == nullptr || row >= TextRows()) return;
  std::u16string_view chars(text);
  uint64_t width = TextColumnsOf(text);
  if (chars.empty() || width == 0) return;

  uint64_t cell = row * TextColumns() + column;
  if (attribute != kAttributeKeep) {
    for (uint64_t i = cell; i < cell + width && i < kScreenCells; ++i)
      live->Attribute[i] = attribute;
  }
  uint8_t running = attribute;
  for (size_t i = 0; i < chars.size() && cell < kScreenCells; ++i) {
    char16_t c = chars[i];
    if (c == kNarrowMarker || c == kWideMarker) continue;
    if (uint32_t length = ReadColourSequence(chars.substr(i), attribute, &running)) {
      i += length - 1;
      continue;
    }
    live->Character[cell] = c;
    if (running != kAttributeKeep) live->Attribute[cell] = running;
    cell += IsWideGlyph(c) ? 2 : 1;
  }
}

void DrawStringAligned(uint64_t start, uint64_t end, uint64_t row, uint8_t alignment,
                       const char16_t* text, uint8_t attribute) {
  if (text == nullptr) return;
  size_t length = LengthOf(text);
  auto copy = platform::MakePoolArray<char16_t>(length + 1);
  if (!copy) return;
  std::copy_n(text, length, copy.get());
  uint64_t width = TextColumnsOf(copy.get());
  if (width == 0) return;

  if (alignment == TEXT_ALIGN_RIGHT) {
    if (width < end && end - width >= start) start = end - width;
  } else if (alignment == TEXT_ALIGN_CENTRE && end > start) {
    if (width < end - start)
      start += (end - start - width) / 2;
    else if (end - start < length)
      copy.get()[end - start] = u'\0';
  }
  DrawString(start, row, copy.get(), attribute);
}
