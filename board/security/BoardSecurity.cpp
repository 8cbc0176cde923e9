// The board's security driver: the lockable SATA disk, the hash service and the TPM settings
// that the setup engine's security pages and power-on prompts use. Dispatched before the engine.
#include "board/security/HashService.h"
#include "board/security/LockableDrive.h"
#include "board/security/TpmSettings.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const EFI_STATUS hash = board::InstallHashService();
  platform::TraceHex("board: hash service, status ", hash);
  const EFI_STATUS tpm = board::InstallTpmSettings();
  platform::TraceHex("board: TPM settings, status ", tpm);
  const EFI_STATUS drive = board::InstallLockableDrive();
  platform::TraceHex("board: drive security, status ", drive);
  // Each interface alone is of use; the driver stays while one of them is installed.
  return EFI_ERROR(hash) && EFI_ERROR(tpm) && EFI_ERROR(drive) ? hash : EFI_SUCCESS;
}
