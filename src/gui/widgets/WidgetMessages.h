// What widgets tell each other and their owners besides the element messages (navigation
// requests made of keys, notices of focus and hover): the events of the user callback.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/KeyMap.h"
#include "gui/elements/Messages.h"

namespace gui::widgets {

// Sent up by a combo box when its list closes, after MSG_RELINK_FOCUS_CHAIN.
inline constexpr uint32_t NOTIFY_POPUP_CLOSED = 0x10009;

// The events a widget reports to its owner through the user callback.
enum ITEM_EVENT : int32_t {
  ITEM_EVENT_ROW_FOCUS = 3,
  ITEM_EVENT_ACTIVATE = 9,
  ITEM_EVENT_CANCEL = 13,
  ITEM_EVENT_REFRESH = 23,
  ITEM_EVENT_GOT_FOCUS = 26,
  ITEM_EVENT_LOST_FOCUS = 27,
  ITEM_EVENT_POINTER_IN = 28,
  ITEM_EVENT_POINTER_OUT = 29,
  ITEM_EVENT_FOCUS = 30,
  ITEM_EVENT_EDIT = 31,
  ITEM_EVENT_PRESS = 32,
};

// The arguments of ITEM_EVENT_REFRESH with which a date or time editor turns the page's live
// refresh off while its panel is open, and on again when the panel closes.
inline constexpr int32_t REFRESH_ARGUMENT_OFF = 3001;
inline constexpr int32_t REFRESH_ARGUMENT_ON = 3002;

// The key that a vertical list takes for a navigation request: up, down, a page either way, the
// first or the last row; nothing for any other message.
constexpr std::optional<int32_t> VerticalNavigationKey(uint32_t message) {
  switch (message) {
    case MSG_NAV_UP:
      return KEYCODE_UP;
    case MSG_NAV_DOWN:
      return KEYCODE_DOWN;
    case MSG_NAV_PAGE_UP:
      return KEYCODE_PAGE_UP;
    case MSG_NAV_PAGE_DOWN:
      return KEYCODE_PAGE_DOWN;
    case MSG_NAV_HOME:
      return KEYCODE_HOME;
    case MSG_NAV_END:
      return KEYCODE_END;
    default:
      return std::nullopt;
  }
}

}  // namespace gui::widgets
