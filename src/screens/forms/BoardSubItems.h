// The boxes beside the tuning forms' memory-timing and voltage rows: the value the memory
// controller runs with on each channel, or the voltage the board reads, refreshed as the page
// stays open.
#pragma once

#include <cstdint>

#include "forms/records/SetupControlRecord.h"
#include "screens/model/PageNode.h"

namespace screens {

// The keys of the boxes and of the prompts they narrow.
enum BOARD_SUB_ITEM_KEY : uint32_t {
  KEY_VALUE_CELL_FIRST = 0x783F,  // one per column, 0x783F..0x7842
  KEY_WIDE_VALUE_CELL = 0x7843,
  KEY_VOLTAGE_CELL = 0x7844,
  KEY_NARROW_PROMPT_FIRST = 0x10013,  // a plain prompt beside 1..4 boxes, then the wide one
  KEY_NARROW_ONE_OF_PROMPT_FIRST = 0x10018,
};
inline constexpr uint32_t kValueBoxCount = 5;  // four column widths and the wide box's

// What the box of a sub-item reads: the question by its prompt string id, the form, the column
// (a channel, or the voltage) and the control of the row.
struct SubItemData {
  uint16_t promptId = 0;
  uint16_t formId = 0;
  uint8_t column = 0;
  forms::SETUP_CONTROL_RECORD* control = nullptr;
};
// Refreshed every third tick of the page.
inline constexpr uint8_t kSubItemRefreshInterval = 3;

// Whether a question shows board values, and of which kind (1 per channel, 0xFF a voltage).
using BoardValueQuery = bool (*)(uint16_t promptId, uint8_t* kind);

// On the tuning forms, gives a one-of or string row its boxes between the prompt and the value
// and narrows the prompt to make room; any other row is left as it is.
void AddBoardSubItems(PageNode* row, forms::SETUP_CONTROL_RECORD* control, uint16_t formId,
                      BoardValueQuery query);
// The sub-item's data, or null for any other item.
SubItemData* SubItemOf(const PageItem& item);

}  // namespace screens
