#include "net/trace/NetDebugPrint.h"

#include <cstring>

#include "platform/Firmware.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/StatusCode.h"

namespace net {

std::string_view FormatNetTrace(std::array<char, kTraceBufferSize>& buffer, std::string_view format,
                                std::span<const TraceArg> args) {
  size_t length = FormatTrace(buffer, format, args);
  if (length >= kTraceBufferSize - 1) {
    // The overflow text and its terminator take the buffer's last bytes.
    size_t start = kTraceBufferSize - kTraceOverflowText.size() - 1;
    std::memcpy(buffer.data() + start, kTraceOverflowText.data(), kTraceOverflowText.size());
    buffer[kTraceBufferSize - 1] = '\0';
    length = kTraceBufferSize - 1;
  }
  return std::string_view(buffer.data(), length);
}

EFI_STATUS ReportNetTrace(std::string_view format, std::span<const TraceArg> args) {
  // Parsers that trace also run where no firmware is bound (a fuzzer): the trace is then silent.
  if (platform::Firmware().boot == nullptr) return EFI_NOT_READY;
  std::array<char, kTraceBufferSize> buffer;
  FormatNetTrace(buffer, format, args);
  void* found = nullptr;
  EFI_STATUS status = platform::BootServices().LocateProtocol(
      &EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, nullptr, &found);
  if (EFI_ERROR(status) || found == nullptr) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  auto* service = static_cast<EFI_STATUS_CODE_RUNTIME_PROTOCOL*>(found);
  EFI_STATUS_CODE_STRING_DATA record{};
  record.DataHeader.HeaderSize = sizeof(EFI_STATUS_CODE_DATA);
  // The size of what follows the header: a consumer copies exactly this much.
  record.DataHeader.Size = sizeof(record) - sizeof(EFI_STATUS_CODE_DATA);
  record.DataHeader.Type = EFI_STATUS_CODE_DATA_TYPE_STRING_GUID;
  record.StringType = EfiStringAscii;
  record.Ascii = buffer.data();
  return service->ReportStatusCode(EFI_DEBUG_CODE, kNetTraceCodeValue, 0, nullptr,
                                   &record.DataHeader);
}

}  // namespace net
