#include "engine/boot/UnicodeCollation.h"

#include "platform/Firmware.h"

EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL** collation) {
  void* interface = nullptr;
  EFI_STATUS status = platform::BootServices().LocateProtocol(&EFI_UNICODE_COLLATION_PROTOCOL2_GUID,
                                                              nullptr, &interface);
  if (EFI_ERROR(status))
    status = platform::BootServices().LocateProtocol(&EFI_UNICODE_COLLATION_PROTOCOL_GUID, nullptr,
                                                     &interface);
  *collation =
      EFI_ERROR(status) ? nullptr : static_cast<EFI_UNICODE_COLLATION_PROTOCOL*>(interface);
  return status;
}

bool MatchesPattern(EFI_UNICODE_COLLATION_PROTOCOL* collation, char16_t* text,
                    const char16_t* pattern) {
  // The interface takes the pattern as writable although it never changes it.
  return collation->MetaiMatch(collation, text, const_cast<char16_t*>(pattern)) != 0;
}
