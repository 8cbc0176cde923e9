// The text POST screen: the console in text mode with the small logo above the POST messages.
#pragma once

#include "platform/uefi/Base.h"

// The firmware file whose raw section is the small logo.
inline constexpr EFI_GUID SMALL_LOGO_FILE_GUID = {
    0x63819805, 0x67BB, 0x46EF, {0xAA, 0x8D, 0x15, 0x24, 0xA1, 0x9A, 0x01, 0xE4}};

// Text cells are 8 x 19 pixels on the graphics screen.
inline constexpr uint64_t kCellWidth = 8;
inline constexpr uint64_t kCellHeight = 19;

void SetUpTextPostScreen();
