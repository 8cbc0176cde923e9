// The board's quiet-boot setting: byte 80 of the VEDADASetup variable.
#pragma once

#include <optional>

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID VEDA_SETUP_GUID = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
inline constexpr const char16_t* kVedaSetupName = u"VEDADASetup";
inline constexpr size_t kVedaSetupSize = 81;
inline constexpr size_t kQuietBootOffset = 80;

// Quiet boot with the logo at the top and the text screen below; also asks for the monitor's
// native resolution.
inline constexpr uint8_t kQuietBootLogoAtTop = 2;

// The setting, or nothing when the variable is missing or shorter than its layout.
std::optional<uint8_t> ReadQuietBootSetting();
