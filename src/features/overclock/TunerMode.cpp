#include "features/overclock/TunerMode.h"

#include "engine/post/BoardSetupVariables.h"
#include "features/board/SetupBuffers.h"
#include "forms/cache/VariableCache.h"
#include "platform/PerBinding.h"

namespace features::overclock {
namespace {

constexpr size_t kFlagByte13 = 13;
constexpr size_t kFlagByte8 = 8;
constexpr uint8_t kNothingRemembered = 0xFF;

struct Flags {
  uint8_t byte13 = kNothingRemembered;
  uint8_t byte8 = kNothingRemembered;
  bool operator==(const Flags&) const = default;
};
platform::PerBinding<Flags> gRemembered;

// The flags of modes 0 to 2; mode 3 leaves them as they are.
constexpr Flags kModeFlags[] = {{1, 0}, {0, 0}, {0, 1}};

std::span<uint8_t> SetupBuffer() {
  return CachedVariableOfSize(u"Setup", kBoardSetupGuid, kSetupNoPageSlides + 1);
}

std::span<uint8_t> OcSettings() {
  return CachedVariableOfSize(kOcSettingsName, OC_SETTINGS_GUID, kFlagByte13 + 1);
}

}  // namespace

EFI_STATUS GetSetupByte(TunerMode* out) {
  std::span<uint8_t> setup = SetupBuffer();
  if (setup.empty()) return EFI_NOT_FOUND;
  out->mode = setup[kSetupTunerMode];
  out->count = kTunerModeCount;
  return EFI_SUCCESS;
}

EFI_STATUS SetSetupByte(uint8_t mode) {
  std::span<uint8_t> setup = SetupBuffer();
  if (setup.empty()) return EFI_NOT_FOUND;
  if (setup[kSetupTunerMode] == mode) return EFI_SUCCESS;
  setup[kSetupTunerMode] = mode;
  ApplyTunerModeToOcSettings();
  forms::gResetNeeded.Get() = true;
  return EFI_SUCCESS;
}

void ApplyTunerModeToOcSettings() {
  std::span<uint8_t> setup = SetupBuffer();
  std::span<uint8_t> settings = OcSettings();
  if (setup.empty() || settings.empty()) return;
  const uint8_t mode = setup[kSetupTunerMode];
  if (mode >= std::size(kModeFlags)) return;
  settings[kFlagByte13] = kModeFlags[mode].byte13;
  settings[kFlagByte8] = kModeFlags[mode].byte8;
  gRemembered.Get() = kModeFlags[mode];
}

void RememberOcSettings() {
  std::span<uint8_t> settings = OcSettings();
  if (settings.empty()) return;
  gRemembered.Get() = {settings[kFlagByte13], settings[kFlagByte8]};
}

void CheckOcSettingsChanged() {
  std::span<uint8_t> settings = OcSettings();
  std::span<uint8_t> setup = SetupBuffer();
  if (settings.empty() || setup.empty()) return;
  Flags& remembered = gRemembered.Get();
  if (remembered.byte13 == kNothingRemembered || remembered.byte8 == kNothingRemembered)
    RememberOcSettings();
  const Flags now{settings[kFlagByte13], settings[kFlagByte8]};
  if (!(now == remembered)) setup[kSetupTunerMode] = kTunerModeOther;
}

bool IsSetupByte438Clear() {
  std::span<uint8_t> setup = SetupBuffer();
  return !setup.empty() && setup[kSetupNoPageSlides] == 0;
}

}  // namespace features::overclock
