// Unicode Collation: case-insensitive comparison and pattern matching of UCS-2 names.
#pragma once

#include "platform/uefi/SystemTable.h"

// Declares the firmware's collation service, whose two GUIDs lead to the same function table. They
// differ in how SupportedLanguages writes its language codes, so a caller must remember which GUID
// it found.
inline constexpr EFI_GUID EFI_UNICODE_COLLATION_PROTOCOL2_GUID = {
    0xA4C751FC, 0x23AE, 0x4C3E, {0x92, 0xE9, 0x49, 0x64, 0xCF, 0x63, 0xF3, 0x49}};
// The EFI 1.1 form, which older platforms publish instead.
inline constexpr EFI_GUID EFI_UNICODE_COLLATION_PROTOCOL_GUID = {
    0x1D85CD7F, 0xF43D, 0x11D2, {0x9A, 0x0C, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_UNICODE_COLLATION_PROTOCOL {
  // Returns zero for equal strings, otherwise a negative or positive value giving their order.
  INTN(EFIAPI* StriColl)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* first, char16_t* second);
  BOOLEAN(EFIAPI* MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text,
                              char16_t* pattern);
  // Converts in place, so the text must be writable; a string literal will not do.
  void(EFIAPI* StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void(EFIAPI* StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void(EFIAPI* FatToStr)(EFI_UNICODE_COLLATION_PROTOCOL* self, UINTN fatSize, char* fat,
                         char16_t* text);
  BOOLEAN(EFIAPI* StrToFat)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text, UINTN fatSize,
                            char* fat);
  char* SupportedLanguages;
};
