// The power-on logo screen: the boot logo, the board's badging images and the setup-key prompt.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID BOOT_LOGO_FILE_GUID = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
// An image that carries the setup-key prompt for screens too large for the drawn text.
inline constexpr EFI_GUID UHD_PROMPT_FILE_GUID = {
    0x88EAB212, 0xC64F, 0x4DE0, {0xAB, 0xB2, 0x0D, 0xBE, 0x61, 0x4E, 0xEA, 0xCC}};

// Default of the draw-logo hook: draws the logo and the badging images, collecting the area
// they cover, then the prompt, and hands the logo to the operating system's boot logo table.
void DrawPostLogo();
// On a screen at least 3840 wide or 2160 high, draws the prompt image instead of the text.
void DrawUhdPostLogo();
