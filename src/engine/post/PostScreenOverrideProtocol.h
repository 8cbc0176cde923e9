// An interface another driver may install to take over the power-on dialogs, the progress
// bar, the power-on phase and the password prompts. The engine never installs it; when it is
// present the POST screen services and the password prompts hand their work to it.
#pragma once

#include "engine/post/PostScreenProtocol.h"
#include "platform/uefi/SystemTable.h"

inline constexpr EFI_GUID POST_SCREEN_OVERRIDE_PROTOCOL_GUID = {
    0x113FD31A, 0xBE8B, 0x418B, {0xB0, 0x34, 0x7E, 0xAF, 0xE5, 0xC6, 0x0C, 0x99}};

// Kinds of the whole password prompt of slot 15.
enum PASSWORD_PROMPT_KIND : uint8_t {
  PASSWORD_PROMPT_BOOT = 0,
  PASSWORD_PROMPT_SETUP = 1,
};

struct POST_SCREEN_OVERRIDE_PROTOCOL {
  // Slots 0 to 8 take the arguments of the POST screen services that forward to them.
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialog) ShowMessageDialog;
  decltype(POST_SCREEN_PROTOCOL::StartProgressBar) StartProgressBar;
  decltype(POST_SCREEN_PROTOCOL::StepProgressBar) StepProgressBar;
  // Read only while the override owns the phase.
  decltype(POST_SCREEN_PROTOCOL::GetPostPhase) GetPostPhase;
  decltype(POST_SCREEN_PROTOCOL::ShowInfoDialog) ShowInfoDialog;
  decltype(POST_SCREEN_PROTOCOL::ShowSelectionDialog) ShowSelectionDialog;
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialogEx) ShowMessageDialogEx;
  decltype(POST_SCREEN_PROTOCOL::ShowProgressDialog) ShowProgressDialog;
  decltype(POST_SCREEN_PROTOCOL::ShowInputDialog) ShowInputDialog;
  // TIMEOUT ends the tries as failed.
  EFI_STATUS(EFIAPI* ReadPassword)(char16_t* buffer, uint64_t maxCharacters, uint64_t column,
                                   uint64_t row, uint64_t reserved);
  EFI_STATUS(EFIAPI* DrawPasswordBox)(uint16_t titleId, uint64_t minimumWidth, uint64_t* column,
                                      uint64_t* row);
  EFI_STATUS(EFIAPI* ShowPasswordMessage)(uint64_t width, uint16_t stringId, uint64_t column,
                                          uint64_t row, uint8_t wait);
  EFI_STATUS(EFIAPI* ReceiveImage)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system);
  void* Reserved13;
  EFI_STATUS(EFIAPI* ReceiveEngineData)(uint64_t id, uint64_t one, void* first, void* second);
  uint64_t(EFIAPI* RunPasswordPrompt)(uint8_t kind, uint8_t* tries, uint64_t reserved);
};
static_assert(sizeof(POST_SCREEN_OVERRIDE_PROTOCOL) == 16 * 8);
static_assert(offsetof(POST_SCREEN_OVERRIDE_PROTOCOL, ReceiveEngineData) == 14 * 8);
