// The look that the front page, the Boot page and the BBS menu share: the ground of the setup
// screens, a back button and a title in the top left corner, and large buttons with an icon.
#pragma once

#include <cstdint>

#include "gui/images/ImagePackageProtocol.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/LayoutAttribute.h"
#include "screens/popups/PopupStyle.h"

namespace screens {

inline constexpr uint32_t kStartGround = 0xFF15181D;
inline constexpr uint32_t kStartButton = 0xFF26303A;
inline constexpr uint32_t kStartButtonLit = 0xFF2F3B47;
inline constexpr uint32_t kStartAccent = 0xFF1CECFE;
inline constexpr uint32_t kStartText = 0xFFFFFFFF;
inline constexpr uint32_t kStartQuiet = 0xFFA9B1BA;
inline constexpr uint32_t kStartNotice = 0xFF6B737C;
inline constexpr uint32_t kStartTitle = 0xFFF08040;

// Pictures of the front end's image package that these pages show.
enum START_IMAGE : uint16_t {
  IMAGE_START_SETUP = 2590,
  IMAGE_START_CONTINUE = 2591,
  IMAGE_START_SHELL = 2592,
  IMAGE_START_BOOT_PAGE = 2593,
  IMAGE_START_BBS_MENU = 2594,
  IMAGE_START_BACK = 2595,
};

// A large button: the icon left of a text that starts after it, one surface in every state;
// the accent text marks the focus and the pointer.
constexpr StyleRows<18> StartButtonLook(uint32_t key, int32_t icon, int32_t iconSize,
                                        int32_t fontSize) {
  using namespace gui::widgets;
  return {AttrInt(key, ATTR_FONT_SIZE, fontSize),
          AttrColor(key, ATTR_TEXT_COLOR, kStartText),
          AttrColor(key, ATTR_BACKGROUND_COLOR, kStartButton),
          AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kStartAccent),
          AttrColor(key, ATTR_HOVER_FOCUS_TEXT_COLOR, kStartAccent),
          AttrColor(key, ATTR_HOVER_TEXT_COLOR, kStartAccent),
          AttrGuid(key, ATTR_STATE_ICON_DATA_FIRST + 0, IMAGE_PACKAGE_GUID),
          AttrInt(key, ATTR_STATE_ICON_ID_FIRST + 0, icon),
          AttrGuid(key, ATTR_STATE_ICON_DATA_FIRST + 1, IMAGE_PACKAGE_GUID),
          AttrInt(key, ATTR_STATE_ICON_ID_FIRST + 1, icon),
          AttrGuid(key, ATTR_STATE_ICON_DATA_FIRST + 2, IMAGE_PACKAGE_GUID),
          AttrInt(key, ATTR_STATE_ICON_ID_FIRST + 2, icon),
          AttrInt(key, ATTR_ICON_SIZE, iconSize),
          AttrInt(key, ATTR_ICON_LAYOUT, ICON_LAYOUT_LEFT),
          AttrColor(key, ATTR_LABEL_BACKGROUND_COLOR, kStartButton),
          AttrColor(key, ATTR_FOCUS_LABEL_BACKGROUND_COLOR, kStartButton),
          AttrInt(key, ATTR_TEXT_OPTION, 0),
          AttrInt(key, ATTR_PADDING_X, 16)};
}

// The back button: the arrow alone, lit under the pointer and with the focus.
constexpr StyleRows<6> BackButtonLook(uint32_t key) {
  using namespace gui::widgets;
  return {AttrGuid(key, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID),
          AttrInt(key, ATTR_IMAGE_ID, IMAGE_START_BACK),
          AttrColor(key, ATTR_BACKGROUND_COLOR, kStartGround),
          AttrColor(key, ATTR_FOCUS_BACKGROUND_COLOR, kStartButtonLit),
          AttrColor(key, ATTR_HOVER_BACKGROUND_COLOR, kStartButtonLit),
          AttrColor(key, ATTR_HOVER_FOCUS_BACKGROUND_COLOR, kStartButtonLit)};
}

}  // namespace screens
