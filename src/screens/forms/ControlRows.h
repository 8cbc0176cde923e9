// The rows of the Advanced Mode pages: one engine control becomes a panel with its prompt and
// its value widget; the widget class, value type and bound data follow from the control's kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/records/SetupControlRecord.h"
#include "screens/model/PageNode.h"

namespace screens {

// Item keys of the form rows; the Advanced Mode's style table gives each its look.
enum FORM_ROW_KEY : uint32_t {
  KEY_CONTROL_ROW = 0x10000,
  KEY_PROMPT = 0x10001,
  KEY_SUBMENU_PROMPT = 0x10002,  // also the value of a submenu or action
  KEY_HELP = 0x10003,
  KEY_CHECKBOX_VALUE = 0x10004,
  KEY_SUBTITLE_PROMPT = 0x10005,
  KEY_TEXT_PROMPT = 0x10006,
  KEY_TEXT_VALUE = 0x10007,
  KEY_CHECKBOX_PROMPT = 0x10009,
  KEY_ONE_OF_VALUE = 0x1000A,
  KEY_ONE_OF_PROMPT = 0x1000B,
  KEY_PASSWORD_VALUE = 0x1000C,
  KEY_DATE_VALUE = 0x1000F,
  KEY_TIME_VALUE = 0x10010,
  KEY_ENTRY_VALUE = 0x10012,  // numbers and strings
};

// The options of an option selector's item, as the control offers them now.
struct OptionEntry {
  EFI_STRING_ID caption = 0;
  uint64_t value = 0;
};
struct OptionVector {
  std::vector<OptionEntry> options;
  EFI_HII_HANDLE handle = nullptr;
  // The captions' texts while a widget's option list borrows them.
  std::vector<std::u16string> texts;
};

// A form item of a control (source FORM, the control as its record), owned by the caller.
PageItem* NewControlItem(uint32_t kind, forms::SETUP_CONTROL_RECORD* control);
// The item's option vector, or null when it has none.
OptionVector* OptionsOf(const PageItem& item);

// Appends the control's row (its prompt and, unless the control is a submenu or a subtitle, its
// value) to the item list, and returns the control's help node, which is not linked.
PageNode* CreateControlItemNodes(PageNode* itemList, forms::SETUP_CONTROL_RECORD* control);
// The row's prompt node: found by its kind, since other nodes may come before it.
PageNode* PromptOfRow(PageNode* row);
// Fills the value node's widget class, value type, data kind, key and event flag by the
// control's kind; kinds without a value widget leave the node as it is.
void MapControlToWidget(PageNode* node, const forms::SETUP_CONTROL_RECORD& control);
// Replaces the item's option vector by the options the control offers now.
void BuildOptionVector(PageItem& item);

// Frees a row made here: its nodes, their items and attribute lists.
void FreeControlRow(PageNode* row);

}  // namespace screens
