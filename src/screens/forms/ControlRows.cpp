#include "screens/forms/ControlRows.h"

#include "engine/boot/BootOptions.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/special/OptionLists.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/AttributeList.h"
#include "screens/model/NodeTree.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using namespace gui::widgets;

// How a NUMERIC question shows its number: the display bits of its flags.
enum class NumberDisplay { Signed, Unsigned, Hex };
constexpr uint8_t kNumericDisplayMask = 0x30;
constexpr uint8_t kNumericDisplayShift = 4;

NumberDisplay DisplayOf(const uint8_t* op) {
  forms::ifr::IfrOp opcode(op);
  if (opcode.empty() || opcode.code() != forms::ifr::NUMERIC) return NumberDisplay::Hex;
  const uint8_t flags = opcode.Get<uint8_t>(forms::ifr::kQuestionDataOffset);
  switch ((flags & kNumericDisplayMask) >> kNumericDisplayShift) {
    case 0:
      return NumberDisplay::Signed;
    case 2:
      return NumberDisplay::Hex;
    default:
      return NumberDisplay::Unsigned;
  }
}

// Index 0..3 for widths 1, 2, 4 and 8 bytes; other widths read as one byte.
uint32_t WidthStep(uint16_t width) {
  switch (width) {
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    default:
      return 0;
  }
}

void MapNumber(PageNode* node, const forms::SETUP_CONTROL_RECORD& control) {
  const uint8_t* op = forms::ifr::QuestionOpcode(control);
  const uint32_t step = WidthStep(forms::ifr::GetQuestionWidth(op));
  if (DisplayOf(op) == NumberDisplay::Signed) {
    node->valueType = VALUE_TYPE_INT8 + step;
    node->dataKind = DATA_KIND_INT8_RANGE + step;
  } else {
    node->valueType = VALUE_TYPE_UINT8 + step;
    node->dataKind = DATA_KIND_UINT8_RANGE + step;
  }
}

struct ValueShape {
  uint32_t layout;
  uint32_t valueType;
  uint32_t dataKind;
  uint32_t key;
  bool events;
};

bool ShapeOf(SETUP_CONTROL_KIND kind, ValueShape& shape) {
  switch (kind) {
    case SETUP_CONTROL_KIND::SUBMENU:
    case SETUP_CONTROL_KIND::ACTION:
      shape = {LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING, DATA_KIND_TEXT, KEY_SUBMENU_PROMPT, true};
      return true;
    case SETUP_CONTROL_KIND::LABEL:
      shape = {LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING, DATA_KIND_TEXT, KEY_PROMPT, false};
      return true;
    case SETUP_CONTROL_KIND::TEXT:
      shape = {LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING, 0, KEY_TEXT_VALUE, false};
      return true;
    case SETUP_CONTROL_KIND::DATE:
      shape = {LAYOUT_TYPE_DATE_EDITOR, VALUE_TYPE_DATE, DATA_KIND_TEXT, KEY_DATE_VALUE, false};
      return true;
    case SETUP_CONTROL_KIND::TIME:
      shape = {LAYOUT_TYPE_TIME_EDITOR, VALUE_TYPE_TIME, DATA_KIND_TEXT, KEY_TIME_VALUE, false};
      return true;
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
      shape = {LAYOUT_TYPE_COMBO_BOX, VALUE_TYPE_OPTION, DATA_KIND_OPTION_LIST, KEY_ONE_OF_VALUE,
               true};
      return true;
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
      shape = {LAYOUT_TYPE_TOGGLE_SWITCH, VALUE_TYPE_BOOLEAN, 0, KEY_CHECKBOX_VALUE, true};
      return true;
    case SETUP_CONTROL_KIND::NUMERIC:
      shape = {LAYOUT_TYPE_TEXT_FIELD, 0, 0, KEY_ENTRY_VALUE, true};
      return true;
    case SETUP_CONTROL_KIND::PASSWORD:
      shape = {LAYOUT_TYPE_TEXT_FIELD, VALUE_TYPE_PASSWORD, DATA_KIND_TEXT, KEY_PASSWORD_VALUE,
               true};
      return true;
    case SETUP_CONTROL_KIND::STRING:
      shape = {LAYOUT_TYPE_TEXT_FIELD, VALUE_TYPE_STRING, DATA_KIND_TEXT, KEY_ENTRY_VALUE, true};
      return true;
    default:
      return false;
  }
}

uint32_t PromptKey(const forms::SETUP_CONTROL_RECORD& control) {
  const forms::ifr::IfrOp op(forms::ifr::QuestionOpcode(control));
  if (!op.empty() && op.code() == forms::ifr::SUBTITLE) return KEY_SUBTITLE_PROMPT;
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::SUBMENU:
      return KEY_SUBMENU_PROMPT;
    case SETUP_CONTROL_KIND::TEXT:
      return KEY_TEXT_PROMPT;
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
      return KEY_CHECKBOX_PROMPT;
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
      return KEY_ONE_OF_PROMPT;
    default:
      return KEY_PROMPT;
  }
}

bool IsSubtitleOpcode(const forms::SETUP_CONTROL_RECORD& control) {
  const forms::ifr::IfrOp op(forms::ifr::QuestionOpcode(control));
  return !op.empty() && op.code() == forms::ifr::SUBTITLE;
}

PageNode* NewNode(PageItem* item, uint32_t layout, uint32_t valueType, uint32_t dataKind,
                  uint32_t key, bool events) {
  auto* node = new PageNode{};
  node->item = item;
  node->layoutType = layout;
  node->valueType = valueType;
  node->dataKind = dataKind;
  node->itemKey = key;
  node->wantsEvents = events ? 1 : 0;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

void ReleaseOptionVector(void* vector) { delete static_cast<OptionVector*>(vector); }

}  // namespace

PageItem* NewControlItem(uint32_t kind, forms::SETUP_CONTROL_RECORD* control) {
  auto* item = new PageItem{};
  item->source = ITEM_SOURCE_FORM;
  item->kind = kind;
  item->sourceRecord = control;
  if (control != nullptr) item->pageId = control->pageId;
  return item;
}

OptionVector* OptionsOf(const PageItem& item) {
  return item.releaseBoundData == ReleaseOptionVector ? static_cast<OptionVector*>(item.boundData)
                                                      : nullptr;
}

namespace {

// The delete-option selector lists, behind its own "select" entry, the boot options a user may
// delete: the UEFI options that are not hidden, each by its number.
void AppendDeletableBootOptions(OptionVector& vector) {
  for (uint32_t i = 0; i < gBootOptions.size(); ++i) {
    const BOOT_OPTION& option = gBootOptions[i];
    if (option.hidden() || option.isBbs()) continue;
    const uint16_t text = forms::GetBootOptionStringId(vector.handle, i);
    if (text != 0) vector.options.push_back({text, option.number});
  }
}

}  // namespace

void BuildOptionVector(PageItem& item) {
  item.DropBoundData();
  auto* control = item.Source<forms::SETUP_CONTROL_RECORD>();
  if (control == nullptr) return;
  auto* vector = new OptionVector{};
  vector->handle = control->hiiHandle;
  for (const forms::OneOfOption& option : forms::GetControlOptions(*control, &vector->handle))
    vector->options.push_back({option.text, option.value});
  if (control->variableIndex == forms::kDeleteBootOptionVariable)
    AppendDeletableBootOptions(*vector);
  item.boundData = vector;
  item.releaseBoundData = ReleaseOptionVector;
}

void MapControlToWidget(PageNode* node, const forms::SETUP_CONTROL_RECORD& control) {
  ValueShape shape{};
  const SETUP_CONTROL_KIND kind = forms::ControlKind(control);
  if (!ShapeOf(kind, shape)) return;
  node->layoutType = shape.layout;
  node->valueType = shape.valueType;
  node->dataKind = shape.dataKind;
  node->itemKey = shape.key;
  node->wantsEvents = shape.events ? 1 : 0;
  if (kind == SETUP_CONTROL_KIND::NUMERIC) MapNumber(node, control);
  if (kind == SETUP_CONTROL_KIND::OPTION_SELECTOR && node->item != nullptr)
    BuildOptionVector(*node->item);
}

PageNode* CreateControlItemNodes(PageNode* itemList, forms::SETUP_CONTROL_RECORD* control) {
  if (itemList == nullptr || control == nullptr) return nullptr;
  const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
  PageNode* row = NewNode(NewControlItem(ITEM_CONTROL_ROW, control), LAYOUT_TYPE_PANEL_CONTAINER, 0,
                          0, KEY_CONTROL_ROW, true);
  const bool submenu = kind == SETUP_CONTROL_KIND::SUBMENU;
  PageNode* prompt = NewNode(NewControlItem(ITEM_CONTROL_PROMPT, control),
                             submenu ? LAYOUT_TYPE_BUTTON : LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING,
                             DATA_KIND_TEXT, PromptKey(*control), submenu);
  AppendChildNode(row, prompt);
  if (!submenu && !IsSubtitleOpcode(*control)) {
    PageNode* value = NewNode(NewControlItem(ITEM_CONTROL_VALUE, control), 0, 0, 0, 0, false);
    MapControlToWidget(value, *control);
    AppendChildNode(row, value);
  }
  AppendChildNode(itemList, row);
  return NewNode(NewControlItem(ITEM_CONTROL_HELP, control), LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING,
                 DATA_KIND_TEXT, KEY_HELP, false);
}

PageNode* PromptOfRow(PageNode* row) {
  for (PageNode* child = row->firstChild; child != nullptr; child = child->nextSibling)
    if (child->item != nullptr && child->item->kind == ITEM_CONTROL_PROMPT) return child;
  return nullptr;
}

void FreeControlRow(PageNode* row) {
  if (row == nullptr) return;
  for (PageNode* child = row->firstChild; child != nullptr;) {
    PageNode* next = child->nextSibling;
    FreeControlRow(child);
    child = next;
  }
  if (row->parent != nullptr) RemoveChildNode(row->parent, row);
  FreeAttributeList(row->attributes);
  delete row->item;
  delete row;
}

}  // namespace screens
