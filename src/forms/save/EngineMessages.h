// The title and text of each confirmation and error that the engine's whole-setup actions show;
// the screens' own confirmation dialogs show the same pairs.
#pragma once

#include "tui/TuiMessageBox.h"

namespace forms {

enum ENGINE_MESSAGE : uint8_t {
  MSG_LOAD_PREVIOUS_VALUES,
  MSG_LOAD_FAILSAFE_DEFAULTS,
  MSG_LOAD_OPTIMIZED_DEFAULTS,
  MSG_SAVE_VALUES,
  MSG_SAVE_AND_EXIT,
  MSG_EXIT_WITHOUT_SAVING,
  MSG_SAVE_AND_RESET,
  MSG_RESET_WITHOUT_SAVING,
  MSG_SAVE_USER_DEFAULTS,
  MSG_RESTORE_USER_DEFAULTS,
  MSG_SECURE_BOOT_SHELL,
  MSG_INVALID_PASSWORD,
  MSG_CLEAR_OLD_PASSWORD,
  MSG_INVALID_INPUT_RANGE,
  MSG_GENERAL_HELP,
  kEngineMessageCount,
};

// The message's strings, in the engine's own string package.
ENGINE_MESSAGE_RECORD EngineMessage(ENGINE_MESSAGE message);

// Shows the message as a Yes/No question; true when the user answers Yes.
bool ConfirmEngineMessage(const ENGINE_MESSAGE_RECORD& message);

}  // namespace forms
