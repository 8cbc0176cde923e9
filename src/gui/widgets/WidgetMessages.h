// The codes that widgets and containers pass up and down the element tree: navigation requests
// made of keys, and notices of focus and hover that containers follow.
#pragma once

#include <cstdint>

namespace gui::widgets {

enum WIDGET_MESSAGE : uint32_t {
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

// The focus list requests of the focus dispatcher, by direction.
enum FOCUS_DIRECTION : int32_t {
  FOCUS_PREVIOUS = 1,
  FOCUS_NEXT = 2,
  FOCUS_LAST = 5,
  FOCUS_FIRST = 6,
  FOCUS_CURRENT = 7,
};

// The events a widget reports to its owner through the user callback.
enum ITEM_EVENT : int32_t {
  ITEM_EVENT_ROW_FOCUS = 3,
  ITEM_EVENT_ACTIVATE = 9,
  ITEM_EVENT_CANCEL = 13,
  ITEM_EVENT_REFRESH = 23,
  ITEM_EVENT_FOCUS_GAINED = 26,
  ITEM_EVENT_FOCUS_LOST = 27,
  ITEM_EVENT_POINTER_IN = 28,
  ITEM_EVENT_POINTER_OUT = 29,
  ITEM_EVENT_FOCUS = 30,
  ITEM_EVENT_EDIT = 31,
  ITEM_EVENT_PRESS = 32,
};

// The argument of ITEM_EVENT_REFRESH that a switch or check box sends.
inline constexpr int32_t REFRESH_ARGUMENT_OFF = 3001;
inline constexpr int32_t REFRESH_ARGUMENT_ON = 3002;

}  // namespace gui::widgets
