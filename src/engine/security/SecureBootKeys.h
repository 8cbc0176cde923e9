// The state of the six Secure Boot key variables as the Secure Boot page shows it, and the TPM
// page's values that loading defaults must not overwrite.
#pragma once

#include <array>

#include "platform/uefi/Base.h"

enum SECURE_BOOT_KEY_STATE : uint8_t {
  SB_KEY_ABSENT = 0,
  SB_KEY_PRESENT = 1,
  SB_KEY_DEFAULT = 2,            // the key holds its default's bytes and is the default's size
  SB_KEY_DEFAULT_EXTENDED = 3,   // the default at a list boundary, and more
  SB_KEY_KNOWN_CERTIFICATE = 4,  // a certificate list starts with a recognised certificate
};

// Where the state of each key is kept: six bytes, one per key in the order dbx, dbt, dbr, db,
// KEK, PK.
inline constexpr EFI_GUID SECURE_VAR_PRESENT_GUID = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
inline constexpr char16_t kSecureVarPresentName[] = u"SecureVarPresent";

// The platform's hash service; only its third function is used.
inline constexpr EFI_GUID PLATFORM_HASH_PROTOCOL_GUID = {
    0x5F87BA17, 0x957D, 0x433D, {0x9E, 0x15, 0xC0, 0xE7, 0xC8, 0x79, 0x88, 0x99}};
struct PLATFORM_HASH_PROTOCOL {
  void* reserved[2];
  EFI_STATUS(EFIAPI* Hash)(PLATFORM_HASH_PROTOCOL* self, const EFI_GUID* algorithm, UINTN count,
                           const uint8_t** data, const UINTN* lengths, uint8_t* digest);
};

// The platform's TPM settings, a block of bytes published as a protocol interface.
inline constexpr EFI_GUID TPM_SETTINGS_BLOCK_GUID = {
    0xBB6CBEFF, 0xE072, 0x40D2, {0xA6, 0xEB, 0xBA, 0xB7, 0x5B, 0xDE, 0x87, 0xE7}};
inline constexpr EFI_GUID PCR_BITMAP_GUID = {
    0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}};

using CertificateThumbprint = std::array<uint8_t, 32>;
// The SHA-256 thumbprints of the two certificates the page recognises; set from the build's
// settings. All zeros recognises nothing.
extern std::array<CertificateThumbprint, 2> gKnownCertificateThumbprints;

// Validates a key's signature lists and counts their signatures. SECURITY_VIOLATION for null or
// empty data, more than 128 KiB, a list of a type not accepted, a list size outside 45..128 KiB,
// a list header, or a signature size below 16 or beyond its list. Bytes after the last whole
// list are ignored.
EFI_STATUS CountSignatureLists(const uint8_t* data, UINTN size, UINTN* count);

// Computes the six states, writes SecureVarPresent and pushes the Secure Boot values into the
// browser. A key that fails validation stops it: nothing is written or pushed.
void UpdateSecureBootKeyStatus();
// Pushes SecureVarPresent and the mode variables into the browser's copies.
void PushSecureBootModes();
// Copies the platform's live TPM settings into the setup variable's cached page values.
void RestoreTpmPageValues();
