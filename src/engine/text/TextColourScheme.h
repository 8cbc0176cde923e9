// The text-mode colour scheme: the default of the control-colours hook.
#pragma once

#include <array>
#include <cstdint>

#include "engine/hooks/HookTable.h"

// Hands the 15 scheme values to the out-pointers (any may be null); 0.
EFI_STATUS GetTextColourScheme(const ControlColourOutputs& colours);
// The scheme itself: a text frame lends its background to the controls it fills by changing
// some values for the time of the fill and putting them back afterwards.
std::array<uint8_t, 15>& TextColourScheme();
