// The board's `Setup` variable as the power-on screen reads it (`VEDADASetup`, the quiet-boot
// setting, is read by engine/graphics/QuietBootSetting.h).
#pragma once

#include <optional>

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID SETUP_VARIABLE_GUID = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr const char16_t* kSetupVariableName = u"Setup";
// `EnterLumoUpdate`: 1 byte, 1 while an internet update waits for the update utility.
inline constexpr EFI_GUID ENTER_LUMO_UPDATE_VARIABLE_GUID = {
    0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
inline constexpr size_t kSetupVariableSize = 455;
// 1: the F8 boot menu is switched off.
inline constexpr size_t kSetupBootMenuDisabled = 441;
// Nonzero: the setup-key prompt is drawn under the logo.
inline constexpr size_t kSetupShowSetupPrompt = 447;
// 1: the Lumo Mode leaves out its list of storage ports.
inline constexpr size_t kSetupHideStorageList = 245;
// The compatibility module's state in force.
inline constexpr size_t kSetupCsmState = 423;
// Nonzero: setup opens in the Lumo Mode.
inline constexpr size_t kSetupStartInLumoMode = 436;
// The tuning preset (0 to 3).
inline constexpr size_t kSetupTunerMode = 437;
// 0: a new Advanced Mode tab slides in.
inline constexpr size_t kSetupNoPageSlides = 438;
// Nonzero: the screens leave out the small mark in their top left corner.
inline constexpr size_t kSetupHideSmallMark = 453;

// The byte at `offset` of a variable, or nothing when the variable cannot be read or is too
// short to hold it.
std::optional<uint8_t> ReadVariableByte(const char16_t* name, const EFI_GUID& vendor,
                                        size_t offset);
