// The page model: every graphical screen, dialog and popup is a tree of page nodes. A node
// says which widget class shows it, which value and data it shows, which item it stands for
// and which style attributes it gets; the item says what the node is (a form-engine control
// or page, or a row of a screen table) and keeps the value text last built for it.
#pragma once

#include <cstdint>

#include "platform/Pool.h"
#include "screens/model/ItemKinds.h"

namespace gui {
class CElement;
namespace widgets {
class CWidget;
}
}  // namespace gui

namespace screens {

struct AttributeEntry;
struct PageItem;

inline constexpr uint32_t ITEM_SOURCE_FORM = 0x1000;
inline constexpr uint32_t ITEM_SOURCE_LAYOUT = 0x1001;

// Pending refresh of a node, consumed by the refresh walk.
enum REFRESH_LEVEL : uint8_t {
  REFRESH_NONE = 0,
  REFRESH_STATE = 1,
  REFRESH_TEXT = 2,     // and the state
  REFRESH_VALUE = 4,    // and the text and the state
  REFRESH_REBUILD = 8,  // new widgets for the subtree
};

enum CONDITION_VIEW : uint8_t {
  CONDITION_VIEW_NORMAL = 0,
  CONDITION_VIEW_GRAYED = 1,
  CONDITION_VIEW_HIDDEN = 2,
};

// The node of the screen table row that the file-system picker shares with other trees.
inline constexpr uint32_t kSharedPickerNodeId = 21;

using ItemCallback = void (*)(PageItem* item);
using ItemValueCallback = void (*)(PageItem* item, void* argument);
using RecordRelease = void (*)(void* record);

// The record behind a layout item: its own 64-bit value (as a rule the caption string id of its
// row) and the callbacks of its screen. Screens with more state derive from it.
struct LayoutItemData {
  uint64_t value = 0;
  ItemCallback activate = nullptr;
  ItemValueCallback onValue = nullptr;
  ItemValueCallback notify = nullptr;
  ItemCallback cancel = nullptr;  // Esc on the item's widget
  ItemCallback key = nullptr;     // a key that no widget of the item's page used
  ItemCallback tick = nullptr;    // the shown page's periodic refresh, on the page's own item
};

struct PageItem {
  uint32_t source = ITEM_SOURCE_LAYOUT;
  uint32_t kind = ITEM_KIND_NONE;
  // Data owned by the item (the option vector of an option selector, or a screen's own), with
  // the function that frees it.
  void* boundData = nullptr;
  RecordRelease releaseBoundData = nullptr;
  // Form items: the engine's control or page record (or a copy the item owns); layout items:
  // the LayoutItemData of its screen. `releaseSource` is set when the item owns the record.
  void* sourceRecord = nullptr;
  RecordRelease releaseSource = nullptr;
  uint8_t conditionState = CONDITION_VIEW_NORMAL;
  platform::PoolPtr<char16_t> text;  // the value text last built for the node
  uint32_t textLength = 0;           // in bytes
  uint8_t refreshCountdown = 0;
  uint8_t refreshInterval = 0;
  ItemCallback activation = nullptr;  // control rows: called by the row's widget on a press
  uint16_t pageId = 0;
  uint16_t formId = 0;

  PageItem() = default;
  PageItem(const PageItem&) = delete;
  PageItem& operator=(const PageItem&) = delete;
  ~PageItem();

  template <typename T>
  T* Source() const {
    return static_cast<T*>(sourceRecord);
  }
  LayoutItemData* Layout() const {
    return source == ITEM_SOURCE_LAYOUT ? static_cast<LayoutItemData*>(sourceRecord) : nullptr;
  }
  // Frees the owned source record now and forgets it.
  void DropSource();
  void DropBoundData();
};

// Gives a layout item a LayoutItemData (or a screen's derived record) that it owns.
template <typename T>
T* GiveLayoutData(PageItem& item) {
  item.DropSource();
  auto* data = new T{};
  item.sourceRecord = data;
  item.releaseSource = [](void* record) { delete static_cast<T*>(record); };
  return data;
}

struct PageNode {
  PageItem* item = nullptr;  // none: the node stands for nothing and sends no events
  uint32_t valueType = 0;
  uint32_t dataKind = 0;
  uint32_t layoutType = 0;
  gui::widgets::CWidget* widget = nullptr;  // held by its parent element, never released here
  gui::CElement* bareElement = nullptr;     // layout 1007: an element without a widget
  AttributeEntry* attributes = nullptr;
  uint8_t refreshLevel = REFRESH_NONE;
  uint8_t wantsEvents = 0;
  // Stays where its attributes put it: its parent's layout flows the other children around it.
  uint8_t fixedInPlace = 0;
  // The picture of the front end's image package that the node's widget shows while disabled
  // (0: none); the style has no attribute for it.
  uint16_t disabledImage = 0;
  uint32_t itemKey = 0;
  uint32_t nodeId = 0;
  PageNode* parent = nullptr;
  PageNode* firstChild = nullptr;
  PageNode* nextSibling = nullptr;
  PageNode* previousSibling = nullptr;

  void RaiseRefresh(uint8_t level) {
    if (refreshLevel < level) refreshLevel = level;
  }
};

}  // namespace screens
