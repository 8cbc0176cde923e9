/*
 * Turns runs of style rows into linked attribute lists that the page nodes hold.
 * ApplyAttributeTable walks a tree, finds the run of a node's key and hands it to
 * BuildAttributeList, which frees the old list and appends a converted entry for each row with a
 * known id. The id alone picks the conversion: geometry is multiplied by the factors in
 * Geometry(), other values are copied at a fixed width. The factors are read while a list is
 * built, so SetScreenGeometry has to run first; lists built earlier keep their old scale.
 */
#include "screens/model/AttributeList.h"

#include <cstring>

#include "screens/model/DesignScale.h"

namespace screens {
namespace {

using C = AttributeConversion;

// Both ends are inclusive. The ranges in the table do not overlap, so their order does not change
// what an id finds.
struct ConversionRange {
  uint16_t first;
  uint16_t last;
  AttributeConversion conversion;
};

// Every id not listed is dropped.
constexpr ConversionRange kConversions[] = {
    {301, 301, C::ScaleXSigned},   {302, 302, C::ScaleYSigned},   {303, 303, C::ScaleXUnsigned},
    {304, 304, C::ScaleYUnsigned}, {305, 306, C::Copy4},          {309, 309, C::Copy16},
    {310, 310, C::ScaleYUnsigned}, {312, 312, C::Copy1},          {313, 313, C::Copy16},
    {314, 317, C::Copy4},          {322, 322, C::ScaleXSigned},   {323, 323, C::ScaleYSigned},
    {324, 324, C::Copy16},         {326, 327, C::Copy16},         {328, 332, C::Copy1},
    {333, 334, C::ScaleXSigned},   {335, 335, C::Copy1},          {336, 347, C::Copy4},
    {348, 349, C::Copy1},          {350, 351, C::ScaleXUnsigned}, {352, 355, C::Copy1},
    {356, 361, C::Copy8},          {362, 365, C::ScaleXUnsigned}, {366, 366, C::Copy1},
    {367, 368, C::Copy16},         {370, 371, C::Copy16},         {372, 373, C::Copy2},
    {375, 376, C::Copy2},          {377, 379, C::Copy16},         {381, 381, C::Copy16},
    {382, 386, C::Copy2},          {387, 387, C::Copy8},          {388, 388, C::Copy1},
    {389, 389, C::Copy4},          {390, 395, C::Copy1},          {397, 397, C::Copy4},
    {398, 401, C::Copy1},          {402, 404, C::ScaleXUnsigned}, {405, 406, C::Copy1},
    {407, 407, C::Copy4},          {408, 409, C::Copy1},          {501, 510, C::Copy16},
    {512, 512, C::ScaleYUnsigned}, {513, 513, C::ScaleXUnsigned}, {514, 516, C::Copy16},
    {517, 518, C::Copy4},          {519, 526, C::Copy16},         {527, 527, C::ScaleXUnsigned},
    {528, 528, C::ScaleYUnsigned}, {529, 536, C::Copy16},         {537, 537, C::ScaleXUnsigned},
    {538, 538, C::ScaleYUnsigned}, {539, 548, C::Copy16},         {549, 558, C::Copy2},
    {559, 561, C::Copy16},         {562, 564, C::Copy2},          {565, 571, C::Copy16},
    {573, 581, C::Copy16},         {582, 597, C::Copy2},          {599, 605, C::Copy2},
    {1000, 1024, C::Copy4},
};

uint16_t SizeOf(AttributeConversion conversion) {
  switch (conversion) {
    case C::Drop:
      return 0;
    case C::Copy1:
      return 1;
    case C::Copy2:
      return 2;
    case C::Copy8:
      return 8;
    case C::Copy16:
      return 16;
    // Copy4 and the four scaling conversions, which read and write one 32-bit number.
    default:
      return 4;
  }
}

// Scaling is done in 32-bit floating point and truncated toward zero.
void Scale(const uint8_t* raw, bool isSigned, float factor, uint8_t* out) {
  if (isSigned) {
    int32_t value = 0;
    std::memcpy(&value, raw, 4);
    // At a screen width of 1280 the horizontal factor is 1.25, so -101 becomes -126.25 and is
    // stored as -126.
    auto scaled = static_cast<int32_t>(static_cast<float>(value) * factor);
    std::memcpy(out, &scaled, 4);
  } else {
    // Read as unsigned because a value with its top bit set would turn negative in the branch
    // above.
    uint32_t value = 0;
    std::memcpy(&value, raw, 4);
    auto scaled = static_cast<uint32_t>(static_cast<float>(value) * factor);
    std::memcpy(out, &scaled, 4);
  }
}

void AppendConverted(AttributeEntry*& head, const LayoutAttributeRow& row) {
  AttributeConversion conversion = ConversionOf(row.attribute);
  uint16_t size = SizeOf(conversion);
  // A dropped id leaves no entry at all, so a list can be shorter than the run it came from.
  if (size == 0) return;
  uint8_t value[kAttributeValueBytes] = {};
  const ScreenGeometry& geometry = Geometry();
  switch (conversion) {
    case C::ScaleXSigned:
      Scale(row.value, true, geometry.horizontal, value);
      break;
    case C::ScaleYSigned:
      Scale(row.value, true, geometry.vertical, value);
      break;
    case C::ScaleXUnsigned:
      Scale(row.value, false, geometry.horizontal, value);
      break;
    case C::ScaleYUnsigned:
      Scale(row.value, false, geometry.vertical, value);
      break;
    default:
      std::memcpy(value, row.value, size);
  }
  AppendAttribute(head, row.attribute, size, value);
}

}  // namespace

AttributeConversion ConversionOf(uint32_t attribute) {
  for (const ConversionRange& range : kConversions)
    if (attribute >= range.first && attribute <= range.last) return range.conversion;
  // Ids in the gaps end here: 311 lies between the rows for 310 and 312, so it is dropped.
  return C::Drop;
}

// Walks to the tail on each call, so the cost grows with the list. A null value still records the
// size and leaves the entry's bytes zero.
void AppendAttribute(AttributeEntry*& head, uint32_t attribute, uint16_t size, const void* value) {
  auto* entry = new AttributeEntry{};
  entry->attribute = attribute;
  entry->size = size < kAttributeValueBytes ? size : kAttributeValueBytes;
  if (value != nullptr) std::memcpy(entry->value, value, entry->size);
  AttributeEntry** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = entry;
}

void FreeAttributeList(AttributeEntry*& head) {
  AttributeEntry* entry = head;
  while (entry != nullptr && entry->attribute != 0) {
    AttributeEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  // With the head cleared, the list can be built anew or freed again without touching deleted
  // entries.
  head = nullptr;
}

// The head must be null or a list made by AppendAttribute, because its entries are deleted before
// the first row is read.
void BuildAttributeList(AttributeEntry*& head, std::span<const LayoutAttributeRow> rows) {
  FreeAttributeList(head);
  for (const LayoutAttributeRow& row : rows) {
    if (row.attribute == 0) break;
    AppendConverted(head, row);
  }
}

void ApplyAttributeTable(PageNode* root, std::span<const LayoutAttributeRow> table) {
  if (root == nullptr) return;
  root->refreshLevel = REFRESH_VALUE;
  if (root->itemKey != 0) {
    for (size_t i = 0; i < table.size(); ++i) {
      const LayoutAttributeRow& row = table[i];
      // Only a row with both fields 0 ends the search. The closing row of a run therefore needs a
      // nonzero key; with key 0 it would hide the runs after it.
      if (row.itemKey == 0 && row.attribute == 0) break;
      if (row.itemKey == root->itemKey) {
        // The whole rest of the table goes along. BuildAttributeList compares no keys and stops at
        // attribute 0, so a run without a closing row would take in the rows of the next key.
        BuildAttributeList(root->attributes, table.subspan(i));
        break;
      }
    }
  }
  for (PageNode* child = root->firstChild; child != nullptr; child = child->nextSibling)
    ApplyAttributeTable(child, table);
}

}  // namespace screens
