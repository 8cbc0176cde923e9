#include <algorithm>
#include <string_view>

#include "engine/text/ColourSequence.h"
#include "engine/text/TextScreen.h"
#include "engine/text/TextWidthInternal.h"
#include "platform/Pool.h"

namespace {

// A colour sequence remembered for the lines after it is at most this long, "m" included.
constexpr size_t kRememberedSequenceMax = 12;

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

bool StartsWithColour(std::u16string_view line) {
  return line.size() >= 2 && line[0] == kEscapeChar && line[1] == u'[';
}

// The last complete colour sequence in `line` that is short enough to repeat, or empty.
std::u16string_view LastColourSequence(std::u16string_view line) {
  std::u16string_view last;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != kEscapeChar || line[i + 1] != u'[') continue;
    std::u16string_view rest = line.substr(i, kRememberedSequenceMax);
    size_t m = rest.find(u'm');
    if (m != std::u16string_view::npos) last = rest.substr(0, m + 1);
  }
  return last;
}

// Emits the wrapped lines, each with the colour in force at its start and a line feed. With a
// null output it only counts, so the result can be allocated for exactly what is emitted.
class LineWriter {
 public:
  explicit LineWriter(char16_t* out) : out_(out) {}

  void Emit(std::u16string_view line) {
    if (!StartsWithColour(line)) Put(colour_);
    Put(line);
    Put(u"\n");
    ++lines_;
    if (std::u16string_view found = LastColourSequence(line); !found.empty()) colour_ = found;
  }
  size_t length() const { return length_; }
  uint64_t lines() const { return lines_; }

 private:
  void Put(std::u16string_view text) {
    if (out_ != nullptr) std::copy(text.begin(), text.end(), out_ + length_);
    length_ += text.size();
  }
  char16_t* out_;
  size_t length_ = 0;
  uint64_t lines_ = 0;
  std::u16string_view colour_;
};

// One source line: whole when it fits, else broken at the last space that keeps the first
// part within the width (never at the first character), else cut hard.
void WrapLine(std::u16string_view line, uint64_t width, LineWriter& writer) {
  while (ColumnsOf(line) > width) {
    size_t fitting = std::max<size_t>(CharsFitting(line, width), 1);
    size_t space = 0;
    for (size_t i = fitting - 1; i >= 1; --i) {
      if (line[i] == u' ') {
        space = i;
        break;
      }
    }
    if (space != 0) {
      writer.Emit(line.substr(0, space));
      line.remove_prefix(space + 1);
    } else {
      writer.Emit(line.substr(0, fitting));
      line.remove_prefix(fitting);
    }
  }
  writer.Emit(line);
}

// A line feed, a carriage return, or both together end a line; a break at the very end does
// not start another.
void WrapAll(std::u16string_view text, uint64_t width, LineWriter& writer) {
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    WrapLine(text.substr(0, end), width, writer);
    if (end < text.size() && text[end] == u'\r') {
      ++end;
      if (end < text.size() && text[end] == u'\n') ++end;
    } else if (end < text.size()) {
      ++end;
    }
    text.remove_prefix(end);
  }
}

}  // namespace

char16_t* WrapText(const char16_t* text, uint64_t width, uint64_t* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  if (text == nullptr) return nullptr;
  LineWriter counter(nullptr);
  WrapAll(text, width, counter);
  auto result = platform::MakePoolArray<char16_t>(counter.length() + 1);
  if (!result) return nullptr;
  LineWriter writer(result.get());
  WrapAll(text, width, writer);
  if (lineCount != nullptr) *lineCount = writer.lines();
  return result.release();
}

void DrawTextLines(uint64_t column, uint64_t row, uint64_t width, uint64_t maxLines,
                   const char16_t* text, uint8_t attribute) {
  uint64_t count = 0;
  platform::PoolPtr<char16_t> wrapped(WrapText(text, width, &count));
  if (!wrapped) return;
  char16_t* line = wrapped.get();
  for (uint64_t i = 0; i < std::min(count, maxLines) && *line != u'\0'; ++i) {
    char16_t* end = line;
    while (*end != u'\0' && !IsLineBreak(*end)) ++end;
    char16_t after = *end;
    *end = u'\0';
    DrawString(column, row + i, line, attribute);
    // Every wrapped line ends with exactly one line feed.
    line = after == u'\0' ? end : end + 1;
  }
}
