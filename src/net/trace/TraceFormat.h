// The network trace's formatter: printf-style directives over typed arguments, into a caller's
// buffer. It never writes past the buffer and always terminates it; a directive without an
// argument prints nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

namespace net {

struct TraceArg {
  enum class Kind : uint8_t { Unsigned, Signed, Text };

  template <std::integral T>
  TraceArg(T value)  // arguments convert as printf's do
      : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
        integer(static_cast<uint64_t>(static_cast<int64_t>(value))) {
    if constexpr (!std::is_signed_v<T>) integer = static_cast<uint64_t>(value);
  }
  TraceArg(const char* value) : kind(Kind::Text), text(value) {}
  // Handles and other pointers print as numbers (%x), as the firmware's print routine does.
  TraceArg(const void* value) : kind(Kind::Unsigned), integer(reinterpret_cast<uintptr_t>(value)) {}

  Kind kind;
  uint64_t integer = 0;
  const char* text = nullptr;
};

// Formats into `out` and returns the number of characters written, at most out.size() - 1 (the
// terminator always fits). Directives: %a and %s (ASCII text), %c, %d and %i, %u, %x and %X,
// %r (a status by name), %%; with an optional '0' flag and width, and 'l' modifiers ignored.
size_t FormatTrace(std::span<char> out, std::string_view format, std::span<const TraceArg> args);

// The name of a status as %r prints it ("Success", "Time out", or the value in hexadecimal).
std::string_view StatusName(uint64_t status);

}  // namespace net
