// Column widths of text pieces that are not terminated where they end (a line of a longer
// text), for the wrapping and drawing code of the text screen.
#pragma once

#include <cstdint>
#include <string_view>

uint64_t CharColumns(char16_t character);
uint64_t ColumnsOf(std::u16string_view text);
// The number of leading characters whose widths add up to no more than `columns`.
size_t CharsFitting(std::u16string_view text, uint64_t columns);
