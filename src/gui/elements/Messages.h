// The codes that widgets and their containers send each other with SendMessage and
// SendToAncestor: requests to move the focus or scroll, and reports of focus and hover.
#pragma once

#include <cstdint>

namespace gui {

enum ELEMENT_MESSAGE : uint32_t {
  MSG_RELINK_FOCUS_CHAIN = 3,
  MSG_NAV_LEFT = 0x9006,
  MSG_NAV_RIGHT = 0x9007,
  MSG_NAV_UP = 0x9008,
  MSG_NAV_DOWN = 0x9009,
  MSG_SCROLL_TO_FOCUS = 0x900C,
  MSG_NAV_TAB = 0x900D,
  MSG_COLLAPSE = 0x900E,
  MSG_EXPAND = 0x900F,
  MSG_NAV_PAGE_UP = 0x9010,
  MSG_NAV_PAGE_DOWN = 0x9011,
  MSG_NAV_HOME = 0x9012,
  MSG_NAV_END = 0x9013,
  NOTIFY_FOCUS_IN = 0x10001,
  NOTIFY_FOCUS_OUT = 0x10002,
  NOTIFY_HOVER_ENTER = 0x10003,
  NOTIFY_HOVER_LEAVE = 0x10004,
};

}  // namespace gui
