// The look the board tools' screens share with the update utility: its palette, the row
// shapes of their tables and the attribute runs of their buttons and lists.
#pragma once

#include <cstdint>

#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenRows.h"
#include "screens/model/ScreenTable.h"

namespace screens {

inline constexpr uint32_t kToolGround = 0xFF15181D;
inline constexpr uint32_t kToolBar = 0xFF1E2228;
inline constexpr uint32_t kToolPanel = 0xFF1A1E24;
inline constexpr uint32_t kToolRowFocus = 0xFF26303A;
inline constexpr uint32_t kToolAccent = 0xFF1CECFE;
inline constexpr uint32_t kToolText = 0xFFFFFFFF;
inline constexpr uint32_t kToolQuietText = 0xFFA9B1BA;
inline constexpr uint32_t kToolLine = 0xFF3A3F47;
inline constexpr uint32_t kToolButton = 0xFF3A3D42;
inline constexpr uint32_t kToolBand = 0xFF2B2C2D;
inline constexpr uint32_t kToolVeil = 0x46000000;

#define TOOL_PLACE(key, x, y, w, h)                                             \
  AttrInt(key, gui::widgets::ATTR_X, x), AttrInt(key, gui::widgets::ATTR_Y, y), \
      AttrInt(key, gui::widgets::ATTR_WIDTH, w), AttrInt(key, gui::widgets::ATTR_HEIGHT, h)
#define TOOL_TEXT(key, size, colour)                \
  AttrInt(key, gui::widgets::ATTR_FONT_SIZE, size), \
      AttrColor(key, gui::widgets::ATTR_TEXT_COLOR, colour)
// The accent that text takes under the focus and under the pointer.
#define TOOL_ACCENT_TEXT(key)                                           \
  AttrColor(key, gui::widgets::ATTR_FOCUS_TEXT_COLOR, kToolAccent),     \
      AttrColor(key, gui::widgets::ATTR_HOVER_TEXT_COLOR, kToolAccent), \
      AttrColor(key, gui::widgets::ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent)
#define TOOL_BUTTON_LOOK(key)                                           \
  AttrInt(key, gui::widgets::ATTR_FONT_SIZE, 16),                       \
      AttrColor(key, gui::widgets::ATTR_TEXT_COLOR, kToolText),         \
      AttrColor(key, gui::widgets::ATTR_BACKGROUND_COLOR, kToolButton), \
      AttrColor(key, gui::widgets::ATTR_FOCUS_TEXT_COLOR, kToolAccent), \
      AttrColor(key, gui::widgets::ATTR_HOVER_TEXT_COLOR, kToolAccent)
#define TOOL_LIST_LOOK(key)                                                                       \
  AttrInt(key, gui::widgets::ATTR_FONT_SIZE, 15),                                                 \
      AttrColor(key, gui::widgets::ATTR_BACKGROUND_COLOR, kToolPanel),                            \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR, kToolText),                                   \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR + 1, kToolPanel),                              \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR + 2, kToolAccent),                             \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR + 3, kToolPanel),                              \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR + 4, kToolAccent),                             \
      AttrColor(key, gui::widgets::ATTR_LIST_COLOR + 5, kToolPanel),                              \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_NORMAL_BACKGROUND),       \
                kToolPanel),                                                                      \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_NORMAL_TEXT), kToolText), \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_FOCUSED_TEXT),            \
                kToolAccent),                                                                     \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_FOCUSED_BACKGROUND),      \
                kToolRowFocus),                                                                   \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_HOVERED_TEXT),            \
                kToolAccent),                                                                     \
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_HOVERED_FOCUSED_TEXT),    \
                kToolAccent),                                                                     \
      AttrColor(key,                                                                              \
                gui::widgets::RowColourAttribute(gui::widgets::ROW_HOVERED_FOCUSED_BACKGROUND),   \
                kToolRowFocus)

// Gives a built node its callbacks and lets it take events.
inline void WireToolNode(PageNode* root, uint32_t key, ItemCallback activate,
                         ItemCallback cancel = nullptr, ItemCallback onKey = nullptr) {
  PageNode* node = key == root->itemKey ? root : FindNodeByKey(root, key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  LayoutItemData* data = node->item->Layout();
  data->activate = activate;
  data->cancel = cancel;
  data->key = onKey;
}

}  // namespace screens
