#include "engine/boot/EngineBootSupport.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostHotKeys.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace {

constexpr EFI_GUID kBootPolicyGuid = {
    0x0302CB4F, 0xAF05, 0x4A16, {0x99, 0xA9, 0x31, 0xAD, 0xCF, 0x87, 0x08, 0x90}};

struct BootSupportState {
  const uint8_t* bootPolicy = nullptr;
  EFI_HANDLE handle = nullptr;
};
platform::PerBinding<BootSupportState> gState;

EFI_STATUS EFIAPI CheckPostHotKeys(uint8_t* setupRequested, uint32_t* bootFlowRequest) {
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, PollPostHotKeys, nullptr, 0);
  if (setupRequested != nullptr) *setupRequested = gEnterSetupRequest;
  if (bootFlowRequest != nullptr) *bootFlowRequest = gBootFlowRequest;
  return gEnterSetupRequest == 0 && gBootFlowRequest == 0 ? EFI_NOT_READY : EFI_SUCCESS;
}

EFI_STATUS EFIAPI StopPostKeyTimer() {
  EFI_EVENT& timer = PostKeyTimer();
  if (timer != nullptr) platform::BootServices().CloseEvent(timer);
  timer = nullptr;
  return EFI_SUCCESS;
}

// Until the drive-security code registers its freeze there is no unlocked drive to freeze.
EFI_STATUS EFIAPI FreezeNoHddSecurity() { return EFI_UNSUPPORTED; }

ENGINE_BOOT_SUPPORT_PROTOCOL gBootSupport = {
    .CheckPostHotKeys = CheckPostHotKeys,
    .StopPostKeyTimer = StopPostKeyTimer,
    .FreezeHddSecurity = FreezeNoHddSecurity,
};

}  // namespace

EFI_STATUS InstallBootSupportProtocol() {
  BootSupportState& state = gState.Get();
  if (state.handle == nullptr) {
    EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
        &state.handle, &ENGINE_BOOT_SUPPORT_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gBootSupport);
    if (EFI_ERROR(status)) state.handle = nullptr;
  }
  void* policy = nullptr;
  EFI_STATUS status = platform::BootServices().LocateProtocol(&kBootPolicyGuid, nullptr, &policy);
  state.bootPolicy = EFI_ERROR(status) ? nullptr : static_cast<const uint8_t*>(policy);
  return status;
}

void UseHddSecurityFreeze(EFI_STATUS(EFIAPI* freeze)()) {
  gBootSupport.FreezeHddSecurity = freeze != nullptr ? freeze : FreezeNoHddSecurity;
}

const uint8_t* LocateBootPolicyRecord() {
  void* policy = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateProtocol(&kBootPolicyGuid, nullptr, &policy)))
    policy = nullptr;
  gState->bootPolicy = static_cast<const uint8_t*>(policy);
  return gState->bootPolicy;
}
