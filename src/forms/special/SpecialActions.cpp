#include "forms/special/SpecialActions.h"

#include <iterator>

#include "platform/PerBinding.h"

namespace forms {
namespace {

constexpr size_t kMaxRows = 255;

struct SpecialActionTable {
  SPECIAL_ACTION_ROW rows[11] = {
      {SPECIAL_ACTION_FLASH_UTILITY, nullptr},
      {SPECIAL_ACTION_SAVE_AND_EXIT, nullptr},
      {SPECIAL_ACTION_EXIT, nullptr},
      {SPECIAL_ACTION_SAVE_RESET_PAGE, nullptr},
      {SPECIAL_ACTION_RESET, nullptr},
      {SPECIAL_ACTION_SAVE_VALUES, nullptr},
      {SPECIAL_ACTION_LOAD_PREVIOUS, nullptr},
      {SPECIAL_ACTION_LOAD_OPTIMIZED, nullptr},
      {SPECIAL_ACTION_SAVE_USER_DEFAULTS, nullptr},
      {SPECIAL_ACTION_RESTORE_USER_DEFAULTS, nullptr},
      {kSpecialActionTableEnd, nullptr},
  };
};
platform::PerBinding<SpecialActionTable> gSpecialActionTable;

}  // namespace

bool SetSpecialActionHandler(SPECIAL_ACTION action, SpecialActionHandler handler) {
  for (SPECIAL_ACTION_ROW& row : gSpecialActionTable->rows) {
    if (static_cast<uint8_t>(row.id) == kSpecialActionTableEnd) break;
    if (static_cast<uint8_t>(row.id) != action) continue;
    row.handler = handler;
    return true;
  }
  return false;
}

bool RunSpecialAction(uint8_t id) {
  const SpecialActionTable& table = gSpecialActionTable.Get();
  for (size_t i = 0; i < kMaxRows && i < std::size(table.rows); ++i) {
    const SPECIAL_ACTION_ROW& row = table.rows[i];
    if (static_cast<uint8_t>(row.id) == kSpecialActionTableEnd) return false;
    if (static_cast<uint8_t>(row.id) != id) continue;
    if (row.handler == nullptr) return false;
    row.handler();
    return true;
  }
  return false;
}

}  // namespace forms
