// The style attributes a widget receives: a list built from a run of attribute rows, with the
// geometry scaled from the design to the screen. The list keeps the order of the rows and is
// owned by its node.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/PageNode.h"
#include "screens/model/ScreenTable.h"

namespace screens {

struct AttributeEntry {
  uint32_t attribute = 0;
  uint16_t size = 0;
  AttributeEntry* next = nullptr;
  uint8_t value[kAttributeValueBytes] = {};
};

// How a row's value becomes an entry, by attribute id.
enum class AttributeConversion : uint8_t {
  Drop,
  ScaleXSigned,
  ScaleYSigned,
  ScaleXUnsigned,
  ScaleYUnsigned,
  Copy1,
  Copy2,
  Copy4,
  Copy8,
  Copy16,
};
AttributeConversion ConversionOf(uint32_t attribute);

// Appends one entry with a copy of `size` bytes (at most 16).
void AppendAttribute(AttributeEntry*& head, uint32_t attribute, uint16_t size, const void* value);
void FreeAttributeList(AttributeEntry*& head);
// Frees the old list, then builds one from the run that starts at the first row of `rows`
// (ending at a row whose attribute is 0, or at the end of the span).
void BuildAttributeList(AttributeEntry*& head, std::span<const LayoutAttributeRow> rows);
// Gives every node of the subtree the first run of its key (a node of key 0, or one whose key
// has no run, keeps its list) and sets its refresh level to 4.
void ApplyAttributeTable(PageNode* root, std::span<const LayoutAttributeRow> table);

}  // namespace screens
