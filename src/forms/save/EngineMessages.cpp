#include "forms/save/EngineMessages.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"

namespace forms {
namespace {

struct MessageStrings {
  EFI_STRING_ID title;
  EFI_STRING_ID text;
};

// In ENGINE_MESSAGE order.
constexpr MessageStrings kEngineMessages[] = {
    {strings::STR_LOAD_PREVIOUS_VALUES, strings::STR_LOAD_PREVIOUS_VALUES_PROMPT},
    {strings::STR_LOAD_FAILSAFE_DEFAULTS, strings::STR_LOAD_FAILSAFE_DEFAULTS_PROMPT},
    {strings::STR_LOAD_OPTIMIZED_DEFAULTS, strings::STR_LOAD_OPTIMIZED_DEFAULTS_PROMPT},
    {strings::STR_SAVE_SETUP_VALUES, strings::STR_SAVE_CONFIGURATION_PROMPT},
    {strings::STR_SAVE_AND_EXIT, strings::STR_SAVE_AND_EXIT_PROMPT},
    {strings::STR_EXIT_WITHOUT_SAVING, strings::STR_EXIT_WITHOUT_SAVING_PROMPT},
    {strings::STR_SAVE_AND_RESET, strings::STR_SAVE_AND_RESET_PROMPT},
    {strings::STR_RESET_WITHOUT_SAVING, strings::STR_RESET_WITHOUT_SAVING_PROMPT},
    {strings::STR_SAVE_USER_DEFAULTS, strings::STR_SAVE_CONFIGURATION_PROMPT},
    {strings::STR_RESTORE_USER_DEFAULTS, strings::STR_RESTORE_USER_DEFAULTS_PROMPT},
    {strings::STR_WARNING_TITLE, strings::STR_SECURE_BOOT_SHELL_WARNING},
    {strings::STR_TEXT_ERROR, strings::STR_PASSWORD_INVALID},
    {strings::STR_WARNING_TITLE, strings::STR_TEXT_CLEAR_OLD_PASSWORD},
    {strings::STR_TEXT_ERROR, strings::STR_TEXT_INVALID_INPUT_RANGE},
    {strings::STR_TEXT_GENERAL_HELP_TITLE, strings::STR_TEXT_GENERAL_HELP},
};
static_assert(std::size(kEngineMessages) == kEngineMessageCount);

constexpr uint8_t kYesNoBox = MESSAGE_BOX_YES_NO;
constexpr uint64_t kAnswerMask = 0xFF;
constexpr uint64_t kAnswerYes = 0;

}  // namespace

ENGINE_MESSAGE_RECORD EngineMessage(ENGINE_MESSAGE message) {
  const MessageStrings& strings = kEngineMessages[message < kEngineMessageCount ? message : 0];
  return {strings.title, OwnHiiHandle(), strings.text};
}

bool ConfirmEngineMessage(const ENGINE_MESSAGE_RECORD& message) {
  return (ShowMessageBox(&message, kYesNoBox) & kAnswerMask) == kAnswerYes;
}

}  // namespace forms
