// The board's compatibility support: while the CSM setting is in force it publishes the legacy
// BIOS interface with its BBS table and the legacy boot options; otherwise it takes the options
// out. Dispatched before the engine, which finds both when it enumerates the boot options.
#include "board/legacy/LegacyBios.h"
#include "board/legacy/LegacyBootOptions.h"
#include "engine/post/BoardSetupVariables.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// The CSM state byte while CSM is in force (2: disabled).
constexpr uint8_t kCsmEnabled = 1;
constexpr size_t kSetupSize = 455;

bool CsmInForce() {
  auto& runtime = platform::RuntimeServices();
  uint8_t force = 0;
  UINTN size = sizeof force;
  if (!EFI_ERROR(runtime.GetVariable(u"ForceCsmEnable", &kSetupGuid, nullptr, &size, &force)))
    return true;
  uint8_t setup[kSetupSize] = {};
  size = sizeof setup;
  return !EFI_ERROR(runtime.GetVariable(u"Setup", &kSetupGuid, nullptr, &size, setup)) &&
         size > kSetupCsmState && setup[kSetupCsmState] == kCsmEnabled;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  if (!CsmInForce()) {
    board::RemoveLegacyBootOptions();
    platform::Trace("board: CSM disabled, no legacy BIOS\n");
    return EFI_UNSUPPORTED;
  }
  const EFI_STATUS status = board::InstallLegacyBios();
  platform::TraceHex("board: legacy BIOS, status ", status);
  if (EFI_ERROR(status)) return status;
  board::InstallLegacyBootOptions(board::BbsEntries());
  return EFI_SUCCESS;
}
