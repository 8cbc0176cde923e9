// The handlers of the boot-flow rows that do more than set a request.
#include <array>

#include "engine/bootflow/BootFlowImageProtocol.h"
#include "engine/bootflow/BootFlowTable.h"
#include "engine/graphics/LogoImage.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/security/Passwords.h"
#include "forms/conditions/ConditionState.h"
#include "platform/Firmware.h"

namespace {

// Placement code: at the coordinates given.
constexpr uint32_t kAtCoordinates = 9;

bool IsBmp(const void* image, UINTN size) {
  return image != nullptr && size >= 2 && static_cast<const char*>(image)[0] == 'B' &&
         static_cast<const char*>(image)[1] == 'M';
}

// The boot menu stays closed to a machine locked by its user password alone, and to the user of
// a machine that has both passwords.
bool BootMenuLocked() {
  const uint32_t installed = GetPasswordInstalledStatus();
  if (installed == PASSWORD_USER_INSTALLED) return true;
  return installed == (PASSWORD_USER_INSTALLED | PASSWORD_ADMIN_INSTALLED) &&
         forms::gAccessLevel == ACCESS_USER;
}

}  // namespace

EFI_STATUS BootFlowEnterSetup(const BOOT_FLOW_ENTRY&) {
  if (BootMenuLocked()) return EFI_SUCCESS;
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
  auto* source = platform::LocateProtocol<BOOT_FLOW_IMAGE_PROTOCOL>(BOOT_FLOW_IMAGE_PROTOCOL_GUID);
  if (source == nullptr) return EFI_NOT_FOUND;
  UINTN x = 0;
  UINTN y = 0;
  const void* image = nullptr;
  UINTN imageSize = 0;
  EFI_STATUS status = source->GetImage(source, &x, &y, &image, &imageSize);
  if (!EFI_ERROR(status) && IsBmp(image, imageSize)) {
    uint64_t width = 0;
    uint64_t height = 0;
    DrawImage(image, imageSize, kAtCoordinates, static_cast<int64_t>(x), static_cast<int64_t>(y),
              false, &width, &height);
  }
  EFI_STATUS done = source->Done(source);
  return EFI_ERROR(status) ? status : done;
}
