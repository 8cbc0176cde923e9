// The consoles as they arrive: the engine draws the sign-on screen as soon as graphics output,
// console control and text output exist, and starts polling the POST hot keys once a console
// input exists too.
#pragma once

#include "platform/uefi/ConsoleControl.h"
#include "platform/uefi/SystemTable.h"

// Interfaces of the console notify list, one bit each in the console bits word.
enum CONSOLE_BIT : uint32_t {
  CONSOLE_BIT_GRAPHICS = 1,
  CONSOLE_BIT_CONTROL = 2,
  CONSOLE_BIT_TEXT_INPUT = 4,
  CONSOLE_BIT_TEXT_OUTPUT = 8,
  CONSOLE_BIT_POINTER = 16,
};

// Registers a notification for each console interface (those present are handled at once).
EFI_STATUS RegisterConsoleNotifications();
uint32_t ConsoleBits();
CONSOLE_CONTROL_PROTOCOL* ConsoleControl();
// The platform's pointer interface, once it arrived.
void* ConsolePointer();

// Takes the first graphics output that has a device path (null when none).
void EFIAPI RefreshGraphicsOutput(EFI_EVENT event, void* context);

// The power-on screen: the full-screen logo in quiet-boot mode, else the text POST screen. Runs
// once, from the notification that completes the consoles or from the power-on flow.
void ShowSignOnScreen();
bool SignOnDone();
// Runs the boot-password hook and starts the POST hot-key timer; runs once.
void ShowPostLogoScreen();
bool PostLogoScreenDone();
// The 0.5-second timer that polls the POST hot keys; the power-on flow closes it.
EFI_EVENT& PostKeyTimer();

// Sets the console mode of the text geometry, else mode 0 with a geometry of 24 x 80.
EFI_STATUS SetConsoleTextMode();
// Fills the whole graphics screen black.
void ClearGraphicsScreen();
