// The board's resident check of firmware files: before anything that a firmware file carries
// may run, the file must bear a signature by the board's signing key. The signature block
// lies between the capsule header and the image (see CapsuleSignature.h); it covers every
// other byte of the file, the header with the file's length included.
#include "board/flash/CapsuleSignature.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Flash.h"

namespace {

EFI_STATUS EFIAPI Authenticate(FLASH_IMAGE_AUTHENTICATION* /*self*/, const void* file, UINTN size) {
  if (file == nullptr) return EFI_SECURITY_VIOLATION;
  const board::SignatureCheck result =
      board::CheckCapsuleSignature({static_cast<const uint8_t*>(file), size});
  platform::Trace("board: firmware file ");
  platform::Trace(board::SignatureCheckName(result));
  platform::Trace("\n");
  return result == board::SignatureCheck::kAuthentic ? EFI_SUCCESS : EFI_SECURITY_VIOLATION;
}

FLASH_IMAGE_AUTHENTICATION gAuthentication = {Authenticate};

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
      &handle, &FLASH_IMAGE_AUTHENTICATION_GUID, EFI_NATIVE_INTERFACE, &gAuthentication);
  platform::TraceHex("board: firmware file check, status ", status);
  return status;
}
