// The network stack's trace: every step of the clients is written through the platform's
// status-code service as a debug code carrying ASCII text. Callers never pass secrets.
#pragma once

#include <array>
#include <string_view>

#include "net/trace/TraceFormat.h"
#include "platform/uefi/Base.h"

namespace net {

// The formatting buffer's size, text and terminator included.
inline constexpr size_t kTraceBufferSize = 2008;
// Written over the end of a text that does not fit, so the cut is visible in the log.
inline constexpr std::string_view kTraceOverflowText = "... DEBUG BUFFER OVERFLOW!!!\n";
// The status-code value of the network trace's debug codes.
inline constexpr uint32_t kNetTraceCodeValue = 0x03000000;

// Formats like NET_DebugPrint into `buffer` and returns the text, cut as the trace cuts it.
std::string_view FormatNetTrace(std::array<char, kTraceBufferSize>& buffer, std::string_view format,
                                std::span<const TraceArg> args);

EFI_STATUS ReportNetTrace(std::string_view format, std::span<const TraceArg> args);

// The level is ignored (every caller passes all ones). The status is that of locating the
// status-code service; no caller needs it.
template <typename... Args>
EFI_STATUS NET_DebugPrint(uint64_t /*level*/, std::string_view format, Args... args) {
  const TraceArg list[] = {TraceArg(args)..., TraceArg(0)};
  return ReportNetTrace(format, std::span<const TraceArg>(list, sizeof...(Args)));
}

inline constexpr uint64_t kNetTraceAll = ~0ull;

}  // namespace net
