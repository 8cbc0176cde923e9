#include "engine/support/StatusName.h"

#include <span>

namespace {

// The ranges of status values: bit 63 marks an error; below it, bit 62 marks the database
// engine's codes and bit 61 the platform-initialisation ones. The rest is the code.
constexpr uint64_t kErrorBit = 1ull << 63;
constexpr uint64_t kDatabaseBit = 1ull << 62;
constexpr uint64_t kPlatformBit = 1ull << 61;
constexpr uint64_t kCodeMask = kPlatformBit - 1;

constexpr const char* kWarnings[] = {
    "EFI_SUCCESS",
    "EFI_WARN_UNKNOWN_GLYPH",
    "EFI_WARN_DELETE_FAILURE",
    "EFI_WARN_WRITE_FAILURE",
    "EFI_WARN_BUFFER_TOO_SMALL",
};
constexpr const char* kPlatformWarnings[] = {
    "EFI_WARN_INTERRUPT_SOURCE_PENDING",
    "EFI_WARN_INTERRUPT_SOURCE_QUIESCED",
};
// Codes 1 to 33; code 0 of this range has no name.
constexpr const char* kErrors[] = {
    nullptr,
    "EFI_LOAD_ERROR",
    "EFI_INVALID_PARAMETER",
    "EFI_UNSUPPORTED",
    "EFI_BAD_BUFFER_SIZE",
    "EFI_BUFFER_TOO_SMALL",
    "EFI_NOT_READY",
    "EFI_DEVICE_ERROR",
    "EFI_WRITE_PROTECTED",
    "EFI_OUT_OF_RESOURCES",
    "EFI_VOLUME_CORRUPTED",
    "EFI_VOLUME_FULL",
    "EFI_NO_MEDIA",
    "EFI_MEDIA_CHANGED",
    "EFI_NOT_FOUND",
    "EFI_ACCESS_DENIED",
    "EFI_NO_RESPONSE",
    "EFI_NO_MAPPING",
    "EFI_TIMEOUT",
    "EFI_NOT_STARTED",
    "EFI_ALREADY_STARTED",
    "EFI_ABORTED",
    "EFI_ICMP_ERROR",
    "EFI_TFTP_ERROR",
    "EFI_PROTOCOL_ERROR",
    "EFI_INCOMPATIBLE_VERSION",
    "EFI_SECURITY_VIOLATION",
    "EFI_CRC_ERROR",
    "EFI_END_OF_MEDIA",
    "EFI_UNDEFINED_29",
    "EFI_UNDEFINED_30",
    "EFI_END_OF_FILE",
    "EFI_INVALID_LANGUAGE",
    "EFI_COMPROMISED_DATA",
};
constexpr const char* kPlatformErrors[] = {
    "EFI_INTERRUPT_PENDING",
    "EFI_REQUEST_UNLOAD_IMAGE",
    "EFI_NOT_AVAILABLE_YET",
};
// Code 0 of the database range has no name.
constexpr const char* kDatabaseErrors[] = {nullptr, "EFI_DBE_EOF", "EFI_DBE_BOF"};

const char* NameIn(std::span<const char* const> names, uint64_t code) {
  return code < names.size() ? names[code] : nullptr;
}

}  // namespace

const char* GetStatusName(EFI_STATUS status) {
  uint64_t code = status & kCodeMask;
  uint64_t range = status & ~kCodeMask;
  switch (range) {
    case 0:
      return NameIn(kWarnings, code);
    case kPlatformBit:
      return NameIn(kPlatformWarnings, code);
    case kErrorBit:
      return NameIn(kErrors, code);
    case kErrorBit | kPlatformBit:
      return NameIn(kPlatformErrors, code);
    case kErrorBit | kDatabaseBit:
      return NameIn(kDatabaseErrors, code);
    default:
      return nullptr;
  }
}
