#include "board/security/HashService.h"

#include <cstring>

#include "bearssl_hash.h"
#include "platform/Firmware.h"
#include "platform/uefi/ImageSecurity.h"

namespace board {
namespace {

constexpr EFI_GUID kHashServiceGuid = {
    0x5F87BA17, 0x957D, 0x433D, {0x9E, 0x15, 0xC0, 0xE7, 0xC8, 0x79, 0x88, 0x99}};

struct HashService {
  void* reserved[2];
  EFI_STATUS(EFIAPI* Hash)(HashService* self, const EFI_GUID* algorithm, UINTN count,
                           const uint8_t** data, const UINTN* lengths, uint8_t* digest);
};

// SHA-256 is the one algorithm offered; a null buffer is refused rather than read.
EFI_STATUS EFIAPI Hash(HashService*, const EFI_GUID* algorithm, UINTN count, const uint8_t** data,
                       const UINTN* lengths, uint8_t* digest) {
  if (algorithm == nullptr || digest == nullptr ||
      (count != 0 && (data == nullptr || lengths == nullptr)))
    return EFI_INVALID_PARAMETER;
  if (std::memcmp(algorithm, &EFI_HASH_ALGORITHM_SHA256_GUID, sizeof(EFI_GUID)) != 0)
    return EFI_UNSUPPORTED;
  br_sha256_context sha;
  br_sha256_init(&sha);
  for (UINTN i = 0; i < count; ++i) {
    if (data[i] == nullptr && lengths[i] != 0) return EFI_INVALID_PARAMETER;
    if (lengths[i] != 0) br_sha256_update(&sha, data[i], lengths[i]);
  }
  br_sha256_out(&sha, digest);
  return EFI_SUCCESS;
}

HashService gService = {{nullptr, nullptr}, Hash};

}  // namespace

EFI_STATUS InstallHashService() {
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(&handle, &kHashServiceGuid,
                                                           EFI_NATIVE_INTERFACE, &gService);
}

}  // namespace board
