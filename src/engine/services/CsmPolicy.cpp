#include "engine/services/CsmPolicy.h"

#include <cstring>
#include <optional>

#include "engine/boot/DefaultOrders.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/services/SetupServices.h"
#include "engine/support/Variables.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace {

constexpr EFI_GUID kSecureBootSetupGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kValuesSavingGuid = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};

constexpr size_t kCsmChoice = 422;
constexpr size_t kCsmCompanions = 428;
constexpr uint8_t kCsmEnabled = 1;
constexpr uint8_t kCsmDisabled = 2;
constexpr uint8_t kAutomaticCompanions[] = {0, 5, 5, 2, 5};

struct CsmWatch {
  uint8_t stateAtEntry = kCsmEnabled;
  bool forceCsm = false;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};
platform::PerBinding<CsmWatch> gCsm;

void DeleteVariable(const char16_t* name, const EFI_GUID& guid) {
  platform::RuntimeServices().SetVariable(name, &guid, 0, 0, nullptr);
}

std::optional<uint8_t> StoredCsmState() {
  return ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupCsmState);
}

// Every save, also a second one in the same visit, stores a CSM state that agrees with the
// user's choice and Secure Boot.
void EFIAPI OnValuesSaving(EFI_EVENT, void*) {
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr) return;
  uint8_t* setup = nullptr;
  UINTN setupSize = 0;
  uint8_t* secure = nullptr;
  UINTN secureSize = 0;
  if (EFI_ERROR(services->FindVariableBuffer(u"Setup", &SETUP_VARIABLE_GUID, &setup, &setupSize)))
    return;
  const bool haveSecure = !EFI_ERROR(services->FindVariableBuffer(
                              u"SecureBootSetup", &kSecureBootSetupGuid, &secure, &secureSize)) &&
                          secureSize != 0;
  ApplyCsmPolicy(setup, setupSize, haveSecure ? secure[0] : 0, gCsm->forceCsm);
  if (setupSize > kSetupCsmState && gCsm->stateAtEntry == kCsmDisabled &&
      setup[kSetupCsmState] == kCsmEnabled) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

}  // namespace

void ApplyCsmPolicy(uint8_t* setup, uint64_t setupSize, uint8_t secureBoot, bool forceCsm) {
  if (setup == nullptr || setupSize < kCsmCompanions + sizeof(kAutomaticCompanions)) return;
  if (setup[kCsmChoice] != 0) {
    setup[kSetupCsmState] = setup[kCsmChoice];
    return;
  }
  setup[kSetupCsmState] = secureBoot == 1 ? kCsmDisabled : kCsmEnabled;
  std::memcpy(setup + kCsmCompanions, kAutomaticCompanions, sizeof(kAutomaticCompanions));
  if (forceCsm) setup[kSetupCsmState] = kCsmEnabled;
}

void WatchCsmPolicy() {
  CsmWatch& watch = gCsm.Get();
  DeleteVariable(u"VgaNotFoundFlag", SETUP_VARIABLE_GUID);
  watch.stateAtEntry = StoredCsmState().value_or(kCsmEnabled);
  watch.forceCsm = VariableExists(u"ForceCsmEnable", SETUP_VARIABLE_GUID);
  if (watch.event != nullptr) return;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (EFI_ERROR(
          boot.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnValuesSaving, nullptr, &watch.event)))
    return;
  if (EFI_ERROR(
          boot.RegisterProtocolNotify(&kValuesSavingGuid, watch.event, &watch.registration))) {
    boot.CloseEvent(watch.event);
    watch.event = nullptr;
  }
}

bool CsmInForce() { return StoredCsmState() == kCsmEnabled; }
