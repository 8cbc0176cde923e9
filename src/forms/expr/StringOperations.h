// The conversions and string operations of IFR expressions.
#pragma once

#include <expected>

#include "forms/expr/HiiValue.h"

namespace forms {

using ValueResult = std::expected<HiiValue, EFI_STATUS>;

// A number keeps its value; a string is read as hexadecimal after "0x" (any case), else as
// decimal. UNSUPPORTED for types that are neither.
ValueResult ToUint(const HiiValue& value);
// Formats 0 unsigned decimal, 1 signed decimal, 2 and 3 lower- and upper-case hexadecimal; a
// BOOLEAN gives "True" or "False"; a string stays.
ValueResult ToString(const HiiValue& value, uint8_t format);
// A number is TRUE when not 0; the strings "true" and "false" in any case are TRUE and FALSE,
// any other string gives a value of type OTHER; other types stay as they are.
ValueResult ToBoolean(const HiiValue& value);
std::u16string ChangeCase(const std::u16string& text, bool upper);

ValueResult Mid(const HiiValue& string, const HiiValue& index, const HiiValue& length);
// The position of `needle` in `haystack` from `index`; all ones when it is not there.
ValueResult Find(const HiiValue& haystack, const HiiValue& needle, const HiiValue& index,
                 uint8_t format);
// The part of `string` after `index` occurrences of the whole `delimiter`, up to the next one.
ValueResult Token(const HiiValue& string, const HiiValue& delimiter, const HiiValue& index);
// The first position from `index` whose character lies inside one of the pairs of `pairs`
// (flags 0) or outside all of them (flags 1); the string's length when none does.
ValueResult Span(const HiiValue& string, const HiiValue& pairs, const HiiValue& index,
                 uint8_t flags);

// `pattern` with * (any run), ? (any character) and [set] against `text`, ignoring case.
bool WildcardMatch(const std::u16string& text, const std::u16string& pattern);

}  // namespace forms
