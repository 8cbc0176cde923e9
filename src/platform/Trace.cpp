#include "platform/Trace.h"

#include "BuildSettings.h"
#include "platform/Hardware.h"

namespace platform {

void Trace(std::string_view text) {
  for (char c : text) IoWrite8(static_cast<uint16_t>(build::kTracePort), static_cast<uint8_t>(c));
}

void TraceHex(std::string_view prefix, uint64_t value) {
  char digits[17];
  int count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  char line[17 + 1];
  for (int i = 0; i < count; ++i) line[i] = digits[count - 1 - i];
  line[count] = '\n';
  Trace(prefix);
  Trace(std::string_view(line, count + 1));
}

}  // namespace platform
