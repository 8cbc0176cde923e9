// The Setup Tree Map's screen table: the pages of the board's forms in a column at the left,
// the chosen page as a tree of its questions in the middle, the My Favorite list at the right
// with its buttons and the keys that edit it, and the templates of the nodes made at run time.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/ScreenTable.h"

namespace screens {

enum TREE_MAP_NODE : int32_t {
  TREE_NODE_ROOT = 36864,
  TREE_NODE_GROUND = 36865,
  TREE_NODE_BAND = 36866,
  TREE_NODE_TOP_BAR = 36867,
  TREE_NODE_TITLE = 36868,
  TREE_NODE_SHORTCUT_TITLE = 36869,
  TREE_NODE_PAGE_COLUMN = 36870,
  TREE_NODE_PAGE_LIST = 36871,
  TREE_NODE_TREE_AREA = 36872,
  TREE_NODE_SHORTCUT_PANEL = 36874,
  TREE_NODE_SHORTCUT_LIST = 36875,
  TREE_NODE_TREE_BUTTONS = 36876,
  TREE_NODE_SHORTCUT_FOOT = 36877,
  TREE_NODE_PAGE_UP = 36878,
  TREE_NODE_PAGE_DOWN = 36879,
  TREE_NODE_EXPAND_ALL = 36880,
  TREE_NODE_EXPAND_LABEL = 36881,
  TREE_NODE_BUTTON_ROW = 36887,
  TREE_NODE_HELP = 36888,
  TREE_NODE_RECOVER_DEFAULT = 36889,
  TREE_NODE_DELETE_ALL = 36890,
  TREE_NODE_EXIT = 36891,
  TREE_NODE_HELP_ICON = 36899,
};

enum TREE_MAP_KEY : uint32_t {
  TREE_KEY_ROOT = 0x9800,
  TREE_KEY_GROUND = 0x9801,
  TREE_KEY_BAND = 0x9802,
  TREE_KEY_TOP_BAR = 0x9803,
  TREE_KEY_TITLE = 0x9804,
  TREE_KEY_SHORTCUT_TITLE = 0x9805,
  TREE_KEY_PAGE_COLUMN = 0x9806,
  TREE_KEY_PAGE_LIST = 0x9807,
  TREE_KEY_PAGE_BUTTON = 0x9808,  // run time: one per top-level page
  TREE_KEY_TREE_AREA = 0x9809,
  TREE_KEY_BRANCH = 0x980A,  // run time: one per page shown in the tree
  TREE_KEY_SHORTCUT_PANEL = 0x980B,
  TREE_KEY_SHORTCUT_LIST = 0x980C,
  TREE_KEY_SHORTCUT = 0x980D,  // run time: one per favourite
  TREE_KEY_TREE_BUTTONS = 0x980E,
  TREE_KEY_SHORTCUT_FOOT = 0x980F,
  TREE_KEY_PAGE_UP = 0x9810,
  TREE_KEY_PAGE_DOWN = 0x9811,
  TREE_KEY_EXPAND_ALL = 0x9812,
  TREE_KEY_EXPAND_LABEL = 0x9813,
  TREE_KEY_BUTTON_ROW = 0x9819,
  TREE_KEY_HELP = 0x981A,
  TREE_KEY_RECOVER_DEFAULT = 0x981B,
  TREE_KEY_DELETE_ALL = 0x981C,
  TREE_KEY_EXIT = 0x981D,
  TREE_KEY_SUBMENU_ENTRY = 0x981E,  // run time: a submenu whose questions are its children
  TREE_KEY_ENTRY = 0x981F,          // run time: a question (or a submenu shown plain)
  TREE_KEY_HELP_ICON = 0x9820,
};

// The expand-all button's pictures (normal, focused, pointed at), in the front end's image
// package: "expand all" shows the first set, "collapse all" the second.
inline constexpr uint16_t kExpandAllImages[3] = {522, 523, 524};
inline constexpr uint16_t kCollapseAllImages[3] = {525, 526, 527};

std::span<const LayoutRow> SetupTreeMapRows();
std::span<const LayoutAttributeRow> SetupTreeMapStyle();

}  // namespace screens
