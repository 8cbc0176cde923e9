#include "gui/runtime/TextColourScanner.h"

#include <array>

#include "engine/support/ColourCodes.h"

namespace gui {
namespace {

constexpr uint32_t kFirstCode = 30;
constexpr std::array<canvas::Color, 16> kCodeColours = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};
// The "m" that ends a sequence is looked for over at most this many parameter characters.
constexpr size_t kMaxParameters = 8;

// The number between the first and the second ";" of the parameters, if there are two.
std::optional<uint32_t> ColourCode(std::u16string_view parameters) {
  const size_t first = parameters.find(u';');
  if (first == std::u16string_view::npos) return std::nullopt;
  const size_t second = parameters.find(u';', first + 1);
  if (second == std::u16string_view::npos) return std::nullopt;
  uint32_t code = 0;
  for (char16_t c : parameters.substr(first + 1, second - first - 1)) {
    if (c < u'0' || c > u'9') break;
    code = std::min<uint32_t>(code * 10 + (c - u'0'), 0xFFFF);
  }
  return code;
}

}  // namespace

canvas::Color TextColourForCode(uint32_t code) {
  if (code < kFirstCode || code - kFirstCode >= kCodeColours.size()) return kCodeColours[0];
  return kCodeColours[code - kFirstCode];
}

std::optional<canvas::Color> TextColourScanner::ReadSequences() {
  std::optional<canvas::Color> colour;
  while (position_ < source_.size()) {
    const size_t introducer = ColourSequenceIntroducer(source_, position_);
    if (introducer == 0) break;
    const size_t start = position_ + introducer;
    const size_t end = source_.substr(start, kMaxParameters + 1).find(u'm');
    if (end == std::u16string_view::npos) break;
    if (auto code = ColourCode(source_.substr(start, end))) colour = TextColourForCode(*code);
    position_ = start + end + 1;
  }
  return colour;
}

}  // namespace gui
