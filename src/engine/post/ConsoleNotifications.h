// Console notifications, the sign-on screen and the screen flush: what the drawing code needs
// of them.
#pragma once

#include "platform/uefi/GraphicsOutput.h"

// The engine's graphics output: the interface of the first graphics-output handle that has a
// device path, or null.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

// Looks the graphics output up again (also the notify function of its registration).
void EFIAPI RefreshGraphicsOutput(EFI_EVENT event, void* context);

// Sets the console to the mode of the engine's text geometry, falling back to 80 x 24.
EFI_STATUS SetConsoleTextMode();

// Fills the whole graphics screen black.
void ClearGraphicsScreen();
