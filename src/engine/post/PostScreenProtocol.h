// The engine's interface for everything shown before setup: the power-on flow itself, POST
// messages, the progress bar, the POST phase and the text-mode dialogs. Slot order is fixed;
// other drivers and the front end call through it by position.
#pragma once

#include "engine/post/PostDialogRecords.h"
#include "platform/uefi/Base.h"

inline constexpr EFI_GUID POST_SCREEN_PROTOCOL_GUID = {
    0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};

struct POST_SCREEN_PROTOCOL {
  EFI_STATUS(EFIAPI* RunPostToBoot)();
  EFI_STATUS(EFIAPI* PrintPostLine)(const char16_t* text);
  EFI_STATUS(EFIAPI* PrintPostText)(const char16_t* text, uint64_t mode);
  EFI_STATUS(EFIAPI* DrawTextAsImage)(const char16_t* text, uint64_t x, uint64_t y,
                                      uint32_t placement, uint32_t foreground, uint32_t background);
  EFI_STATUS(EFIAPI* ShowMessageDialog)(const char16_t* title, const char16_t* text,
                                        uint8_t boxType, uint8_t* pressedButton);
  EFI_STATUS(EFIAPI* LeaveLogoScreen)();
  EFI_STATUS(EFIAPI* MoveCursor)(uint64_t column, uint64_t row);
  EFI_STATUS(EFIAPI* ReadCursor)(uint64_t* column, uint64_t* row);
  EFI_STATUS(EFIAPI* StartProgressBar)(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                       uint64_t steps);
  EFI_STATUS(EFIAPI* StepProgressBar)();
  uint32_t(EFIAPI* GetPostPhase)();
  EFI_STATUS(EFIAPI* ShowInfoDialog)(const char16_t* title, const char16_t* text, uint64_t seconds,
                                     EFI_EVENT* closeEvent);
  EFI_STATUS(EFIAPI* SetTextColour)(uint32_t attribute);
  EFI_STATUS(EFIAPI* ShowSelectionDialog)(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
                                          POST_SELECTION_ITEM* items, uint16_t count,
                                          uint16_t* selection);
  EFI_STATUS(EFIAPI* ShowMessageDialogEx)(const char16_t* title, const char16_t* text,
                                          const char16_t* footer, uint32_t style, uint8_t type,
                                          const uint16_t* buttonIds, uint16_t buttonCount,
                                          const POST_DIALOG_KEY* keys, uint16_t keyCount,
                                          uint8_t* result, POST_DIALOG_KEY* key);
  EFI_STATUS(EFIAPI* ShowProgressDialog)(uint8_t action, const char16_t* title,
                                         const char16_t* text, const char16_t* footer,
                                         uint8_t percent, void** dialog, POST_DIALOG_KEY* key);
  EFI_STATUS(EFIAPI* GetTextColour)(uint8_t* attribute);
  EFI_STATUS(EFIAPI* ShowInputDialog)(EFI_HII_HANDLE strings, uint16_t titleId,
                                      POST_INPUT_FIELD* fields, uint16_t count,
                                      PostInputFilter filter);
};
static_assert(sizeof(POST_SCREEN_PROTOCOL) == 18 * 8);

// Phases of the power-on flow, as every module reads them through GetPostPhase.
enum POST_PHASE : uint32_t {
  POST_PHASE_NOT_STARTED = 0,
  POST_PHASE_TEXT_SETUP = 1,
  POST_PHASE_LOGO_SHOWN = 2,
  POST_PHASE_HOT_KEY_WAIT = 3,
  POST_PHASE_ENTERING_SETUP = 4,
  POST_PHASE_FRONT_END = 5,
  POST_PHASE_BOOT_MENU = 6,
  POST_PHASE_BOOTING = 7,
};
