#include "engine/text/ColourSequence.h"

#include <algorithm>
#include <array>

#include "engine/hii/ColourEscape.h"

namespace {

// The position of a code in its table is the EFI colour; a code in neither place gives 0.
constexpr std::array<uint8_t, 8> kForegroundCodes = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr std::array<uint8_t, 8> kBackgroundCodes = {40, 44, 42, 46, 41, 45, 43, 47};
constexpr uint8_t kBrightBit = 0x08;

uint8_t ColourOf(const std::array<uint8_t, 8>& codes, uint8_t code) {
  const auto* found = std::find(codes.begin(), codes.end(), code);
  return found == codes.end() ? 0 : static_cast<uint8_t>(found - codes.begin());
}

}  // namespace

uint32_t ReadColourSequence(std::u16string_view text, uint8_t base, uint8_t* attribute) {
  // The parser reads up to the sequence's longest length; it must not run past the view.
  std::array<char16_t, kColourEscapeMaxLength + 1> head{};
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kColourEscapeMaxLength), head.begin());
  COLOUR_ESCAPE escape;
  uint32_t beforeM = ParseAnsiColourEscape(head.data(), escape);
  if (beforeM == 0) return 0;

  // Background, then foreground, then intensity, each from what the ones before left.
  uint8_t result = base;
  if (escape.last != kColourNumberUnset)
    result = static_cast<uint8_t>(ColourOf(kBackgroundCodes, escape.last) << 4 | (base & 0x0F));
  if (escape.second != kColourNumberUnset)
    result = static_cast<uint8_t>((result & 0xF0) | ColourOf(kForegroundCodes, escape.second));
  if (escape.first != kColourNumberUnset)
    result = static_cast<uint8_t>((result & ~kBrightBit) | (escape.first != 0 ? kBrightBit : 0));
  *attribute = result;
  return beforeM + 1;
}
