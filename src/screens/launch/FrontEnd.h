// The door between the setup engine and the graphical front end: the engine runs
// RunGraphicalSetup whenever the user enters setup; it brings the graphics screen, the pointer
// device and the fonts up, runs the front end's main loop until the user leaves setup, tears
// everything down again and resets the machine when a changed setting asks for it.
#pragma once

#include <cstdint>

#include "engine/input/PointerDeviceProtocol.h"
#include "platform/uefi/GraphicsOutput.h"

namespace screens {

// 1 while RunGraphicalSetup runs the front end.
extern uint8_t gSetupFrontEndRunning;

EFI_STATUS RunGraphicalSetup();
// NOT_FOUND without a graphics output or a pointer device (nothing is built then); otherwise
// SUCCESS, or the setup session's failure to open.
EFI_STATUS RunFrontEnd();
// Sets the first mode that is 1024 pixels wide; a failing query ends the search and the mode
// stays as it was.
EFI_STATUS SetGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics);
// The pointer device the front end runs on (null outside the front end).
POINTER_DEVICE_PROTOCOL* FrontEndPointerDevice();

// The two calls around a boot started from inside setup, so that the booted program finds the
// pointer device idle and setup gets it back afterwards.
void SuspendPointerForBoot();
void ResumePointerAfterBoot();

}  // namespace screens
