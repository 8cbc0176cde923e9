// The glue between the front end and the platform's firmware mouse cursor service: locating and
// starting the service with a graphics output that draws into the cursor window's picture and a
// pointer source that reports the pointer only inside the service's window; showing and hiding
// both for the page switch and for the text editors; and the test the pointer reader makes for
// every reading.
#pragma once

#include <cstdint>

#include "gui/widgets/CursorServiceProtocol.h"
#include "gui/widgets/EditorCursor.h"

namespace gui::widgets {
class CCursorWindow;
}

namespace gui {

class CElement;

// The located service, or none.
CURSOR_SERVICE_PROTOCOL* CursorService();
widgets::CCursorWindow* CursorWindow();

// Gives the text editors the window while they are edited (ShowCursorWindow and
// HideCursorWindow below); the front end connects it when it starts.
void ConnectCursorGlue();

EFI_STATUS EnsureCursorService();
// True while the service's window is up on the screen (shown by the toggle or by an editor).
bool CursorWindowShowing();
// Raises the shown window above the pages; nothing when it is hidden or was never made.
void RaiseCursorWindow();
EFI_STATUS ToggleMouseCursor();
// Decimal digits ask the service for line input, hexadecimal digits and text for text input;
// other modes for none.
EFI_STATUS ShowCursorWindow(uint8_t mode);
EFI_STATUS HideCursorWindow();
// True while a button is down on the cursor window: an editor that loses the pointer to it
// keeps the window shown.
bool CursorWindowPressed();
// True while the pointer lies inside the shown window that is not being dragged; the reader
// then takes the position but no buttons, so that clicks there reach only the service.
bool CursorWindowContains(uint32_t x, uint32_t y);
// At the front end's end: hides and stops the service, takes the graphics output back and
// forgets the service.
void ShutdownCursorService();

// The screens' refresh of the first image box of the page on show, run when a partial write
// had to start from a blank picture.
using CursorPageRefresh = void (*)();
void SetCursorPageRefresh(CursorPageRefresh refresh);

// The adapter's entries, with the graphics output's signatures.
EFI_STATUS EFIAPI CursorQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode,
                                  UINTN* infoSize, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
EFI_STATUS EFIAPI CursorSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode);
EFI_STATUS EFIAPI CursorBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self,
                            EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX,
                            UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
                            UINTN height, UINTN delta);
// Rows of the caller's buffer are width x 4 bytes apart. Both clip the rectangle to the window
// and to the picture; a read without a buffer does nothing.
void ReadCursorWindowPixels(uint32_t* buffer, uint32_t x, uint32_t y, uint32_t width,
                            uint32_t height);
void WriteCursorWindowPixels(const uint32_t* buffer, uint32_t x, uint32_t y, uint32_t width,
                             uint32_t height);

// The filtered reads of the service's pointer source.
EFI_STATUS EFIAPI CursorPointerReadPosition(POINTER_DEVICE_PROTOCOL* self, int32_t* x, int32_t* y,
                                            int32_t* third);
EFI_STATUS EFIAPI CursorPointerReadState(POINTER_DEVICE_PROTOCOL* self, uint32_t* state);

// Forgets the service, the window and the flags (host tests).
void ResetCursorGlue();

}  // namespace gui
