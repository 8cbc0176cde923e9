// Text rendered with the platform's font and drawn as an image over the logo screen.
#pragma once

#include "platform/uefi/Base.h"

// Renders `text` in the given colours (4-byte blue, green, red, reserved values) and draws it
// at the placement. UNSUPPORTED without the HII font or graphics output; an empty text draws
// nothing.
EFI_STATUS RenderTextImage(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                           uint32_t foreground, uint32_t background);
