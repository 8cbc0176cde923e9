// What a node's widget shows: the text or value buffer of its item, and the record bound to a
// value widget (text limits, option list or number range).
#pragma once

#include <cstdint>
#include <optional>

#include "forms/records/SetupControlRecord.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/ValueBuffer.h"
#include "screens/model/PageNode.h"

namespace screens {

// The buffer the node's widget shows; empty for items without a value.
gui::widgets::ValueBuffer GetItemValueText(PageNode* node);
// A new record for a value widget (the widget takes it), or null.
gui::widgets::BOUND_DATA* BuildNodeData(PageNode* node);

// The index of the option that holds the question's current value. When none does, the cache
// is mended: the question's default when an option has it, else the smallest option value, is
// written at the question's full width. Boot and driver order selectors show index 0, so do the
// delete selectors.
std::optional<uint64_t> RepairOptionIndex(PageItem& item);

// Screens whose layout items show a text of their own (not the caption of the item's value)
// register how to build it, by item kind.
using ItemTextFunction = gui::widgets::ValueBuffer (*)(PageItem& item);
void RegisterItemText(uint32_t kind, ItemTextFunction text);
// The same for the record bound to a layout item's value widget (a text field's limits, a
// number's range or a popup's option list); the widget takes the record.
using ItemDataFunction = gui::widgets::BOUND_DATA* (*)(PageItem& item);
void RegisterItemData(uint32_t kind, ItemDataFunction data);

}  // namespace screens
