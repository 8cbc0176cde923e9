// The graphics output's modes: the current resolution and the choice of a mode by size or by
// the monitor's native resolution.
#pragma once

#include "platform/uefi/GraphicsOutput.h"

// The engine's graphics output, looked up afresh; null when there is none.
EFI_GRAPHICS_OUTPUT_PROTOCOL* CurrentGraphicsOutput();

EFI_STATUS GetGraphicsResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, uint64_t* width,
                                 uint64_t* height);

// Sets the mode whose size differs least from width x height (sum of both differences); modes
// whose information cannot be read are skipped, and on a tie the higher mode number wins.
EFI_STATUS SetGraphicsModeNearest(uint64_t width, uint64_t height);

// Sets the first mode that is 1024 pixels wide, the width the setup screens are drawn for; a
// failing query ends the search and the mode stays as it was. NOT_FOUND when no mode is.
EFI_STATUS SetFirstModeOfSetupWidth(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);

// Picks the mode of the monitor's native size, else one of its aspect ratio, else 1024 x 768,
// when the board's setup asks for the native resolution.
void SetGraphicsModeFromEdid();

// The native size that an EDID block states in its first detailed timing, when its feature byte
// says that timing is the native one; nothing for a missing or short block.
struct NATIVE_SIZE {
  uint32_t width;
  uint32_t height;
};
bool ReadEdidNativeSize(const uint8_t* edid, uint32_t size, NATIVE_SIZE* native);
