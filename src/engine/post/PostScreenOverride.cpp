#include "engine/post/PostScreenOverride.h"

#include <array>

#include "engine/graphics/LogoScreenState.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostState.h"
#include "engine/support/HiiString.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace {

constexpr uint32_t kOverrideOwnsPhaseShift = 24;

struct SharedData {
  void* first = nullptr;
  void* second = nullptr;
  bool present = false;
};

struct OverrideState {
  POST_SCREEN_OVERRIDE_PROTOCOL* found = nullptr;
  uint32_t postState = 0;
  std::array<SharedData, OVERRIDE_DATA_BOOT_LOGO_KEY + 1> shared{};
};
platform::PerBinding<OverrideState> gOverride;

void Hand(POST_SCREEN_OVERRIDE_PROTOCOL* override, OVERRIDE_DATA_ID id, void* first,
          void* second = nullptr) {
  override->ReceiveEngineData(id, 1, first, second);
}

// Data registered by the modules that own it; nothing is handed before they registered it.
void HandShared(POST_SCREEN_OVERRIDE_PROTOCOL* override, OVERRIDE_DATA_ID id) {
  const SharedData& data = gOverride->shared[id];
  if (data.present) Hand(override, id, data.first, data.second);
}

}  // namespace

uint32_t& PostStateWord() { return gOverride->postState; }

bool OverrideOwnsPostPhase() { return (PostStateWord() >> kOverrideOwnsPhaseShift & 0xFF) == 1; }

void ShareOverrideData(OVERRIDE_DATA_ID id, void* first, void* second) {
  if (id < gOverride->shared.size()) gOverride->shared[id] = {first, second, true};
}

POST_SCREEN_OVERRIDE_PROTOCOL* PostScreenOverride() { return gOverride->found; }

EFI_STATUS LocatePostScreenOverride() {
  OverrideState& state = gOverride.Get();
  if (state.found == nullptr) {
    void* interface = nullptr;
    EFI_STATUS status = platform::BootServices().LocateProtocol(&POST_SCREEN_OVERRIDE_PROTOCOL_GUID,
                                                                nullptr, &interface);
    if (EFI_ERROR(status)) return status;
    state.found = static_cast<POST_SCREEN_OVERRIDE_PROTOCOL*>(interface);
  }
  POST_SCREEN_OVERRIDE_PROTOCOL* override = state.found;
  Hand(override, OVERRIDE_DATA_HII_HANDLE, EngineHiiHandle());
  HandShared(override, OVERRIDE_DATA_PLATFORM_LANGUAGES);
  Hand(override, OVERRIDE_DATA_GRAPHICS_OUTPUT, PostScreenState().graphicsOutput);
  if (!OverrideOwnsPostPhase()) Hand(override, OVERRIDE_DATA_POST_PHASE, &gPostPhase);
  Hand(override, OVERRIDE_DATA_LOGO_SHOWN, &gLogoShown);
  Hand(override, OVERRIDE_DATA_POST_STATE, &state.postState);
  HandShared(override, OVERRIDE_DATA_BOOT_ORDER_MARKER);
  HandShared(override, OVERRIDE_DATA_DRIVER_ORDER_MARKER);
  Hand(override, OVERRIDE_DATA_BOOT_LOGO_TABLE, InstalledBootLogoTable());
  EFI_STATUS status =
      override->ReceiveEngineData(OVERRIDE_DATA_BOOT_LOGO_KEY, 1, InstalledBootLogoKey(), nullptr);
  override->ReceiveImage(platform::ImageHandle(), &platform::SystemTable());
  return status;
}
