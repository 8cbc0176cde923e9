// The special-action table: the whole-setup actions that controls of special-action kind run by
// their number. The screens own the handlers and register them.
#pragma once

#include <cstdint>

namespace forms {

enum SPECIAL_ACTION : uint8_t {
  SPECIAL_ACTION_FLASH_UTILITY = 0x27,
  SPECIAL_ACTION_SAVE_AND_EXIT = 0x01,
  SPECIAL_ACTION_EXIT = 0x02,
  SPECIAL_ACTION_SAVE_RESET_PAGE = 0x09,
  SPECIAL_ACTION_RESET = 0x0A,
  SPECIAL_ACTION_SAVE_VALUES = 0x03,
  SPECIAL_ACTION_LOAD_PREVIOUS = 0x04,
  SPECIAL_ACTION_LOAD_OPTIMIZED = 0x05,
  SPECIAL_ACTION_SAVE_USER_DEFAULTS = 0x06,
  SPECIAL_ACTION_RESTORE_USER_DEFAULTS = 0x07,
};
inline constexpr uint8_t kSpecialActionTableEnd = 0xFF;

using SpecialActionHandler = void (*)();

struct SPECIAL_ACTION_ROW {
  uint64_t id;  // only the low byte counts; 0xFF ends the table
  SpecialActionHandler handler;
};
static_assert(sizeof(SPECIAL_ACTION_ROW) == 16);

// The screens put their handler into the row of `action`; false for a number the table lacks.
bool SetSpecialActionHandler(SPECIAL_ACTION action, SpecialActionHandler handler);
// Runs the first row whose number is `id` (at most 255 rows, up to the end row); false when
// none has it or its handler is not registered.
bool RunSpecialAction(uint8_t id);

}  // namespace forms
