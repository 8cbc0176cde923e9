// The in-text colour changes that DrawString understands, and their effect on an attribute.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr char16_t kEscapeChar = u'\x1b';

// The length of the colour sequence at the start of `text` (from ESC to its "m" included), or
// 0 when none starts there. The attribute it gives, computed from `base`, goes to *attribute.
uint32_t ReadColourSequence(std::u16string_view text, uint8_t base, uint8_t* attribute);
