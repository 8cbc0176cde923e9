// Every item kind of the front end, in one table. An item's kind says how the events treat it
// and which function makes its text; two meanings under one number would have one screen's
// item take another's text or handling. Each number with a meaning of its own has a row in
// kItemKinds, and the build fails when two rows share a number. A screen whose item is of a
// kind that other screens have too names it as that kind.
#pragma once

#include <cstddef>
#include <cstdint>

namespace screens {

// The labels whose texts the update utility and the O.C. profile page compose at run time,
// each under a kind of its own.
inline constexpr uint32_t kFlashTextKinds = 9;
inline constexpr uint32_t kOcTextKinds = 4;

enum ITEM_KIND : uint32_t {
  ITEM_KIND_NONE = 0,
  // Rows of the form engine's pages.
  ITEM_CONTROL_PROMPT = 0x10000,
  ITEM_CONTROL_HELP = 0x10001,
  ITEM_CONTROL_VALUE = 0x10002,
  ITEM_TAB = 0x10004,
  ITEM_CONTROL_SUBITEM = 0x10005,
  ITEM_TAB_LIST = 0x1000F,
  ITEM_FORM_PAGE = 0x10010,  // a form page, and the Advanced Mode's frame around the pages
  ITEM_FORM_ITEM_LIST = 0x10011,
  ITEM_CONTROL_ROW = 0x10012,
  // Parts of the screens' tables.
  ITEM_CAPTION = 0x10013,
  ITEM_ADVANCED_ROOT = 0x10014,
  ITEM_BUTTON = 0x10015,
  ITEM_VENTO_POINT = 0x10017,  // never takes the focus
  ITEM_BACK_BUTTON = 0x10018,
  // Sensor readings that the shown page's timer refreshes: the Hardware Monitor column and the
  // dashboard's temperature graph.
  ITEM_SENSOR_VIEW = 0x10019,
  ITEM_LUMO_ROOT = 0x1001A,
  ITEM_VENTO_ROOT = 0x1001B,
  ITEM_TREE_MAP_ROOT = 0x1001C,
  ITEM_POPUP_LIST = 0x1001E,  // a list of texts; a pick reports its position
  ITEM_EDIT_BOX_FIELD = 0x1001F,
  ITEM_DATE_TIME_YEAR = 0x10020,  // to 0x10025: year, month, day, hour, minute, second
  ITEM_DATE_TIME_SECOND = 0x10025,
  ITEM_STEP_BUTTON = 0x10026,  // the tuning preset's arrows
  ITEM_VENTO_FAN = 0x10027,
  ITEM_HOVER_BUTTON = 0x10028,
  ITEM_LANGUAGE_LIST = 0x1002A,
  ITEM_PAGE_PART = 0x10030,  // a label or button of a dialog or full page, no handling of its own
  ITEM_FRONT_PAGE_LIST = 0x10031,
  ITEM_FRONT_ENTER_SETUP = 0x10032,
  ITEM_FRONT_CONTINUE = 0x10033,
  ITEM_FRONT_SHELL = 0x10034,
  ITEM_FRONT_BOOT_PAGE = 0x10035,
  ITEM_FRONT_BBS_MENU = 0x10036,
  ITEM_FRONT_PAGE_ROOT = 0x10037,
  ITEM_VENTO_CURVE = 0x10038,
  ITEM_NETWORK_ACCOUNT = 0x10039,
  ITEM_NETWORK_PASSWORD = 0x1003A,
  ITEM_NETWORK_FIRST_OCTET = 0x1003B,  // to 0x1004A, in page order
  ITEM_BOOT_PAGE_ROOT = 0x10050,
  ITEM_BOOT_PAGE_BACK = 0x10051,
  ITEM_BOOT_PAGE_MENU = 0x10052,
  ITEM_DRAG_LIST = 0x10053,   // a boot priority list: a drop reports the new order
  ITEM_BOOT_ENTRY = 0x10054,  // an entry of a boot priority list
  ITEM_BBS_BACK = 0x10070,
  ITEM_BBS_ROOT = 0x10071,
  ITEM_BBS_LIST = 0x10072,
  ITEM_BBS_ENTRY = 0x10073,
  ITEM_LUMO_PRESET = 0x100B5,
  ITEM_MESSAGE_BOX = 0x10100,  // the confirmation dialog's root, and a popup's
  ITEM_PASSWORD_ROOT = 0x10140,
  // Items whose records other trees share: a tree release leaves them alone.
  ITEM_SHARED_RECORD = 0x10141,
  ITEM_PICKER_ROOT = 0x10160,
  ITEM_TREE_MAP_ENTRY = 0x41001,
  ITEM_OPTION_PICK = 0x41002,  // a screen's own option list: a pick reports the index
  ITEM_VENTO_TYPE_SWITCH = 0x41003,
  // The tree map's page buttons: their text is the page's title.
  ITEM_TREE_MAP_PAGE = 0x41010,
  ITEM_FLASH_TEXT_FIRST = 0x51000,  // kFlashTextKinds of them
  ITEM_FLASH_LIST = 0x51100,
  ITEM_FLASH_STORAGE_ROOT = 0x51200,
  ITEM_FLASH_METHOD_ROOT = 0x51201,
  ITEM_NETWORK_FILE_NAME = 0x51300,
  ITEM_NETWORK_MESSAGE_FIRST = 0x51301,
  ITEM_NETWORK_MESSAGE_SECOND = 0x51302,
  ITEM_OC_TEXT_FIRST = 0x52000,  // kOcTextKinds of them
  ITEM_OC_LIST = 0x52100,
  ITEM_OC_ROOT = 0x52200,
  ITEM_SHOT_PICKER_ROOT = 0x53000,
  ITEM_SHOT_PICKER_LIST = 0x53001,

  // The popups' roots are message boxes to the events.
  ITEM_POPUP_ROOT = ITEM_MESSAGE_BOX,
};

struct ItemKindRange {
  uint32_t first;
  uint32_t count = 1;
};

inline constexpr ItemKindRange kItemKinds[] = {
    {ITEM_CONTROL_PROMPT},
    {ITEM_CONTROL_HELP},
    {ITEM_CONTROL_VALUE},
    {ITEM_TAB},
    {ITEM_CONTROL_SUBITEM},
    {ITEM_TAB_LIST},
    {ITEM_FORM_PAGE},
    {ITEM_FORM_ITEM_LIST},
    {ITEM_CONTROL_ROW},
    {ITEM_CAPTION},
    {ITEM_ADVANCED_ROOT},
    {ITEM_BUTTON},
    {ITEM_VENTO_POINT},
    {ITEM_BACK_BUTTON},
    {ITEM_SENSOR_VIEW},
    {ITEM_LUMO_ROOT},
    {ITEM_VENTO_ROOT},
    {ITEM_TREE_MAP_ROOT},
    {ITEM_POPUP_LIST},
    {ITEM_EDIT_BOX_FIELD},
    {ITEM_DATE_TIME_YEAR, ITEM_DATE_TIME_SECOND - ITEM_DATE_TIME_YEAR + 1},
    {ITEM_STEP_BUTTON},
    {ITEM_VENTO_FAN},
    {ITEM_HOVER_BUTTON},
    {ITEM_LANGUAGE_LIST},
    {ITEM_PAGE_PART},
    {ITEM_FRONT_PAGE_LIST},
    {ITEM_FRONT_ENTER_SETUP},
    {ITEM_FRONT_CONTINUE},
    {ITEM_FRONT_SHELL},
    {ITEM_FRONT_BOOT_PAGE},
    {ITEM_FRONT_BBS_MENU},
    {ITEM_FRONT_PAGE_ROOT},
    {ITEM_VENTO_CURVE},
    {ITEM_NETWORK_ACCOUNT},
    {ITEM_NETWORK_PASSWORD},
    {ITEM_NETWORK_FIRST_OCTET, 16},
    {ITEM_BOOT_PAGE_ROOT},
    {ITEM_BOOT_PAGE_BACK},
    {ITEM_BOOT_PAGE_MENU},
    {ITEM_DRAG_LIST},
    {ITEM_BOOT_ENTRY},
    {ITEM_BBS_BACK},
    {ITEM_BBS_ROOT},
    {ITEM_BBS_LIST},
    {ITEM_BBS_ENTRY},
    {ITEM_LUMO_PRESET},
    {ITEM_MESSAGE_BOX},
    {ITEM_PASSWORD_ROOT},
    {ITEM_SHARED_RECORD},
    {ITEM_PICKER_ROOT},
    {ITEM_TREE_MAP_ENTRY},
    {ITEM_OPTION_PICK},
    {ITEM_VENTO_TYPE_SWITCH},
    {ITEM_TREE_MAP_PAGE},
    {ITEM_FLASH_TEXT_FIRST, kFlashTextKinds},
    {ITEM_FLASH_LIST},
    {ITEM_FLASH_STORAGE_ROOT},
    {ITEM_FLASH_METHOD_ROOT},
    {ITEM_NETWORK_FILE_NAME},
    {ITEM_NETWORK_MESSAGE_FIRST},
    {ITEM_NETWORK_MESSAGE_SECOND},
    {ITEM_OC_TEXT_FIRST, kOcTextKinds},
    {ITEM_OC_LIST},
    {ITEM_OC_ROOT},
    {ITEM_SHOT_PICKER_ROOT},
    {ITEM_SHOT_PICKER_LIST},
};

constexpr bool ItemKindsApart(const ItemKindRange* kinds, size_t count) {
  for (size_t i = 0; i < count; ++i)
    for (size_t j = i + 1; j < count; ++j)
      if (kinds[i].first < kinds[j].first + kinds[j].count &&
          kinds[j].first < kinds[i].first + kinds[i].count)
        return false;
  return true;
}
static_assert(ItemKindsApart(kItemKinds, sizeof(kItemKinds) / sizeof(kItemKinds[0])),
              "two item kinds share a number");

}  // namespace screens
