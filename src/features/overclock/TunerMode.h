// The Lumo System Tuning mode (`Setup` byte 437) and the platform's memory overclocking flags
// (`VARSTORE_OCMR_SETTINGS_NAME` bytes 13 and 8) kept consistent both ways: a chosen mode writes
// its flags, and flags changed on another page turn the mode into "other" (3). Both live in
// the engine's variable cache until the user saves.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace features::overclock {

inline constexpr uint8_t kTunerModeCount = 4;
inline constexpr uint8_t kTunerModeOther = 3;

inline constexpr EFI_GUID OC_SETTINGS_GUID = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
inline constexpr const char16_t* kOcSettingsName = u"VARSTORE_OCMR_SETTINGS_NAME";

struct TunerMode {
  uint8_t mode;
  uint8_t count;
};
// The mode byte and the count of modes; the failing status when `Setup` cannot be reached.
EFI_STATUS GetSetupByte(TunerMode* out);
// A different mode is written, its flags applied and a reset marked as needed.
EFI_STATUS SetSetupByte(uint8_t mode);
void ApplyTunerModeToOcSettings();
// Remembers the flags as they are now (after a reload of values).
void RememberOcSettings();
// When the flags differ from the remembered ones the mode becomes 3. The first call only
// remembers.
void CheckOcSettingsChanged();
bool IsSetupByte438Clear();

}  // namespace features::overclock
