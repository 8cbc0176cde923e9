// The board's Setup variable, as far as the power-on flow reads it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID SETUP_VARIABLE_GUID = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr char16_t SETUP_VARIABLE_NAME[] = u"Setup";
inline constexpr size_t SETUP_VARIABLE_SIZE = 455;
// 1: the F8 boot menu is switched off.
inline constexpr size_t SETUP_BOOT_MENU_DISABLED_OFFSET = 441;
