// Developer trace: plain ASCII lines on the board's debug port (a build setting). Never carries
// user secrets.
#pragma once

#include <string_view>

namespace platform {

void Trace(std::string_view text);
// "prefix" followed by the value in upper-case hexadecimal and a line end.
void TraceHex(std::string_view prefix, uint64_t value);

}  // namespace platform
