// The Advanced Mode's frame and form pages as tables: the frame's rows and the style of the
// frame, the tabs and the rows of the form pages, drawn for the 1024 x 768 design.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/ScreenTable.h"

namespace screens {

enum ADVANCED_NODE : int32_t {
  NODE_ADVANCED_ROOT = 0x7000,
  NODE_ADVANCED_BACKDROP = 0x7001,
  NODE_VERSION_LINE = 0x7006,
  NODE_PAGE_FRAME = 0x7017,
  NODE_TAB_LIST = 0x7018,
  NODE_PAGE_AREA = 0x701A,
  NODE_HELP_LINE = 0x701F,
  NODE_TOP_BAR = 0x7007,
  NODE_TITLE = 0x7005,
};

enum ADVANCED_KEY : uint32_t {
  KEY_ADVANCED_ROOT = 0x7800,
  KEY_ADVANCED_BACKDROP = 0x7801,
  KEY_TITLE = 0x7805,
  KEY_VERSION_LINE = 0x7806,
  KEY_TOP_BAR = 0x7807,
  KEY_PAGE_FRAME = 0x7817,
  KEY_TAB_LIST = 0x7818,
  KEY_TAB = 0x7819,
  KEY_BACK_BUTTON = 0x781A,
  KEY_PAGE_AREA = 0x781B,
  KEY_FORM_PAGE = 0x781C,
  KEY_ITEM_LIST = 0x781E,
  KEY_HELP_LINE = 0x7821,
  KEY_SEPARATOR = 0x7845,
  KEY_SUBPAGE_HEADER = 0x10011,
  KEY_TEXT_ROW = 0x10020,
  KEY_CLOCK_ROW = 0x10021,
  KEY_SUBMENU_ROW = 0x10022,
};

std::span<const LayoutRow> AdvancedModeRows();
std::span<const LayoutAttributeRow> AdvancedModeStyle();
std::span<const LayoutAttributeRow> TabStyle();
std::span<const LayoutAttributeRow> FormPageStyle();

}  // namespace screens
