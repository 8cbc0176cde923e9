// The reference board's loader: the stand-in for the platform module that, on a real board,
// dispatches the setup engine from flash and starts the power-on flow.
//
// The machine's stock firmware starts it before any boot option. It connects every controller,
// reads the firmware volume from the board's flash device, hands the volume to the dispatcher
// and runs it, so that the engine is loaded from a volume like any platform driver.
#include "board/loader/BoardBootOptions.h"
#include "board/loader/BootMode.h"
#include "board/loader/FlashVolume.h"
#include "board/loader/NetworkStackSwitch.h"
#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/DxeServices.h"

namespace {

void ConnectAllControllers() {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  auto& boot = platform::BootServices();
  if (EFI_ERROR(boot.LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &handles))) return;
  for (UINTN i = 0; i < count; ++i) boot.ConnectController(handles[i], nullptr, nullptr, true);
  boot.FreePool(static_cast<void*>(handles));
}

EFI_STATUS DispatchVolume(const board::VolumeImage& volume) {
  auto* dxe = static_cast<DXE_SERVICES*>(platform::FindConfigurationTable(DXE_SERVICES_TABLE_GUID));
  if (dxe == nullptr) return EFI_NOT_FOUND;
  EFI_HANDLE volumeHandle = nullptr;
  EFI_STATUS status = dxe->ProcessFirmwareVolume(volume.data, volume.size, &volumeHandle);
  if (EFI_ERROR(status)) return status;
  return dxe->Dispatch();
}

// The engine's power-on flow returns only when nothing booted and nothing is left to show.
void RunPowerOnFlow() {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) {
    platform::Trace("loader: no post screen interface\n");
    return;
  }
  platform::Trace("loader: power-on flow\n");
  platform::TraceHex("loader: power-on flow starts at tsc ", platform::ReadTimeStampCounter());
  EFI_STATUS status = post->RunPostToBoot();
  platform::TraceHex("loader: power-on flow returned, status ", status);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  platform::BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  ConnectAllControllers();
  board::InstallBoardBootOptions();
  board::ProvideNetworkStackSwitch();
  const board::BootModeHandOff handOff = board::TakeBootMode();
  if (handOff.bootMode != 0) {
    platform::TraceHex("loader: boot mode ", handOff.bootMode);
    platform::TraceHex("loader: capsule bytes ", handOff.length);
    platform::TraceHex("loader: hand-off published, status ", board::PublishBootMode(handOff));
  }

  board::VolumeImage volume;
  EFI_STATUS status = board::ReadFlashVolume(volume);
  if (EFI_ERROR(status)) {
    platform::TraceHex("loader: no firmware volume, status ", status);
    return status;
  }
  // The boot benchmark counts the dispatch of the volume's drivers, ours among them, and the
  // power-on flow; not the connection of the controllers in between, which the platform does.
  platform::TraceHex("loader: dispatching at tsc ", platform::ReadTimeStampCounter());
  status = DispatchVolume(volume);
  platform::TraceHex("loader: dispatch ended at tsc ", platform::ReadTimeStampCounter());
  platform::TraceHex("loader: dispatched, status ", status);
  // Drivers that the dispatch brought may own consoles and disks: connect them before the
  // power-on flow looks for either.
  ConnectAllControllers();
  RunPowerOnFlow();
  return EFI_SUCCESS;
}
