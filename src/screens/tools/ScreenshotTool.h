// F12: a picture of the screen as it was when the key was pressed, saved as a BMP file to the
// USB drive that the user picks in a small popup.
#pragma once

#include <cstdint>

namespace screens {

// The global hot key's handler.
void OnPrintScreen();
// The picker list's requests: kListFill, kListLeft, or the chosen USB entry.
int32_t SaveScreenshotToDrive(int32_t request);
void OnScreenshotPickerCancel();
void OnScreenshotPickerKey();

// Registers F12 with the global hot keys.
void InstallScreenshotTool();

}  // namespace screens
