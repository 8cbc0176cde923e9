// The text-mode colour scheme: the default of the control-colours hook.
#pragma once

#include "engine/hooks/HookTable.h"

// Hands the 15 scheme values to the out-pointers (any may be null); 0.
EFI_STATUS GetTextColourScheme(const ControlColourOutputs& colours);
