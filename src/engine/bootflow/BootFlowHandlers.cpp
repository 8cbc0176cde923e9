// The handlers of the boot-flow rows that do more than set a request.
#include <array>

#include "engine/bootflow/BootFlowTable.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"

namespace {

// The platform's interface that supplies an image to show for BootFlow 0xB.
constexpr EFI_GUID kBootFlowImageGuid = {
    0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};

}  // namespace

EFI_STATUS BootFlowEnterSetup(const BOOT_FLOW_ENTRY&) {
  std::array<uint8_t, kSetupVariableSize> setup{};
  UINTN size = setup.size();
  EFI_STATUS status = platform::RuntimeServices().GetVariable(
      kSetupVariableName, &SETUP_VARIABLE_GUID, nullptr, &size, setup.data());
  if (EFI_ERROR(status)) return status;
  if (size > kSetupBootMenuDisabled && setup[kSetupBootMenuDisabled] == 1) return EFI_SUCCESS;
  gPostPhase = POST_PHASE_BOOT_MENU;
  gEnterSetupRequest = 1;
  return EFI_SUCCESS;
}

EFI_STATUS BootFlowShowImage(const BOOT_FLOW_ENTRY&) {
  void* interface = nullptr;
  EFI_STATUS status =
      platform::BootServices().LocateProtocol(&kBootFlowImageGuid, nullptr, &interface);
  if (EFI_ERROR(status)) return status;
  // Drawing the platform's image needs the image decoders, which this build does not carry.
  return EFI_UNSUPPORTED;
}
