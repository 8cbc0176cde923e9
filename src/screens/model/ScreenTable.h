// The build-time formats of a fixed screen: a node table of layout rows, drawn for a
// 1024 x 768 design, followed by the attribute rows that style its nodes. A screen is written
// as two constexpr arrays that read like the screen:
//
//   constexpr LayoutRow kRows[] = {
//       Row(kPageContainer, /*parent*/ 0, /*id*/ 1, /*key*/ 0x1100),
//       ...
//   };
//   constexpr LayoutAttributeRow kStyle[] = {
//       AttrInt(0x1100, ATTR_X, 0), AttrColor(0x1100, ATTR_BACKGROUND, 0xFF000000),
//       AttrEnd(0x1100), kAttributeTableEnd};
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"
#include "screens/model/PageNode.h"

namespace screens {

struct LayoutRow {
  ItemCallback activate = nullptr;  // copied into the row's item data
  int32_t caption = 0;              // string id of the program's own package; 0 none
  int32_t valueType = 0;
  int32_t layoutType = 0;
  int32_t parentId = 0;  // 0: the row is the root
  int32_t nodeId = 0;    // unique in the table; 0 ends it for row removal
  uint32_t itemKey = 0;
};
static_assert(sizeof(LayoutRow) == 32);
static_assert(offsetof(LayoutRow, caption) == 8);
static_assert(offsetof(LayoutRow, valueType) == 12);
static_assert(offsetof(LayoutRow, layoutType) == 16);
static_assert(offsetof(LayoutRow, parentId) == 20);
static_assert(offsetof(LayoutRow, nodeId) == 24);
static_assert(offsetof(LayoutRow, itemKey) == 28);

inline constexpr size_t kAttributeValueBytes = 16;

struct LayoutAttributeRow {
  uint32_t itemKey = 0;
  uint32_t attribute = 0;  // 0 ends the run of one key; {0, 0} ends the table
  uint8_t value[kAttributeValueBytes] = {};
};
static_assert(sizeof(LayoutAttributeRow) == 24);
static_assert(offsetof(LayoutAttributeRow, value) == 8);

constexpr LayoutAttributeRow AttrInt(uint32_t key, uint32_t attribute, int64_t value) {
  LayoutAttributeRow row{key, attribute, {}};
  for (size_t i = 0; i < 8; ++i)
    row.value[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return row;
}
constexpr LayoutAttributeRow AttrColor(uint32_t key, uint32_t attribute, uint32_t argb) {
  return AttrInt(key, attribute, argb);
}
constexpr LayoutAttributeRow AttrPair(uint32_t key, uint32_t attribute, int32_t first,
                                      int32_t second) {
  return AttrInt(
      key, attribute,
      static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(first)) |
                           (static_cast<uint64_t>(static_cast<uint32_t>(second)) << 32)));
}
constexpr LayoutAttributeRow AttrGuid(uint32_t key, uint32_t attribute, const EFI_GUID& guid) {
  LayoutAttributeRow row{key, attribute, {}};
  for (size_t i = 0; i < 4; ++i) row.value[i] = static_cast<uint8_t>(guid.Data1 >> (8 * i));
  for (size_t i = 0; i < 2; ++i) row.value[4 + i] = static_cast<uint8_t>(guid.Data2 >> (8 * i));
  for (size_t i = 0; i < 2; ++i) row.value[6 + i] = static_cast<uint8_t>(guid.Data3 >> (8 * i));
  for (size_t i = 0; i < 8; ++i) row.value[8 + i] = guid.Data4[i];
  return row;
}
constexpr LayoutAttributeRow AttrEnd(uint32_t key) { return {key, 0, {}}; }
inline constexpr LayoutAttributeRow kAttributeTableEnd{};

}  // namespace screens
