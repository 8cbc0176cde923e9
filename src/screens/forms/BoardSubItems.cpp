#include "screens/forms/BoardSubItems.h"

#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/ItemKinds.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;

constexpr uint16_t kTuningForms[] = {10009, 10393};
// Above this many columns a row gets one wide box.
constexpr uint8_t kMostColumns = 3;

void ReleaseSubItemData(void* data) { delete static_cast<SubItemData*>(data); }

bool OnTuningForm(uint16_t formId) {
  for (uint16_t form : kTuningForms)
    if (form == formId) return true;
  return false;
}

PageNode* NewSubItem(forms::SETUP_CONTROL_RECORD* control, uint16_t formId, uint8_t column,
                     uint32_t key) {
  PageItem* item = NewControlItem(ITEM_CONTROL_SUBITEM, control);
  item->formId = formId;
  item->boundData = new SubItemData{control->prompt, formId, column, control};
  item->releaseBoundData = ReleaseSubItemData;
  item->refreshCountdown = kSubItemRefreshInterval;
  item->refreshInterval = kSubItemRefreshInterval;
  auto* node = new PageNode{};
  node->item = item;
  node->layoutType = gui::widgets::LAYOUT_TYPE_CAPTIONED_IMAGE_BOX;
  node->valueType = gui::widgets::VALUE_TYPE_BOARD_VALUE;
  node->itemKey = key;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

void InsertAfter(PageNode* row, PageNode* before, PageNode* node) {
  node->parent = row;
  node->previousSibling = before;
  node->nextSibling = before->nextSibling;
  if (before->nextSibling != nullptr) before->nextSibling->previousSibling = node;
  before->nextSibling = node;
}

}  // namespace

void AddBoardSubItems(PageNode* row, forms::SETUP_CONTROL_RECORD* control, uint16_t formId,
                      BoardValueQuery query) {
  if (row == nullptr || control == nullptr || query == nullptr || !OnTuningForm(formId)) return;
  const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
  if (kind != SETUP_CONTROL_KIND::OPTION_SELECTOR && kind != SETUP_CONTROL_KIND::STRING) return;
  uint8_t columns = 0;
  if (!query(control->prompt, &columns)) return;
  PageNode* prompt = PromptOfRow(row);
  if (prompt == nullptr) return;
  const uint32_t width = columns <= kMostColumns ? columns : kValueBoxCount - 1;
  if (prompt->itemKey == KEY_PROMPT) prompt->itemKey = KEY_NARROW_PROMPT_FIRST + width;
  if (prompt->itemKey == KEY_ONE_OF_PROMPT)
    prompt->itemKey = KEY_NARROW_ONE_OF_PROMPT_FIRST + width;
  PageNode* last = prompt;
  if (columns <= kMostColumns) {
    for (uint8_t k = 0; k <= columns; ++k) {
      PageNode* box = NewSubItem(control, formId, k, KEY_VALUE_CELL_FIRST + k);
      InsertAfter(row, last, box);
      last = box;
    }
    return;
  }
  const uint32_t key = columns == 0xFF ? KEY_VOLTAGE_CELL : KEY_WIDE_VALUE_CELL;
  InsertAfter(row, last, NewSubItem(control, formId, columns, key));
}

SubItemData* SubItemOf(const PageItem& item) {
  return item.kind == ITEM_CONTROL_SUBITEM && item.releaseBoundData == ReleaseSubItemData
             ? static_cast<SubItemData*>(item.boundData)
             : nullptr;
}

}  // namespace screens
