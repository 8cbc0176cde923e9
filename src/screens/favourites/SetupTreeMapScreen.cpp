#include "screens/favourites/SetupTreeMapScreen.h"

#include <iterator>

#include "LumoStrings.h"
#include "gui/images/ArtworkIds.h"
#include "gui/widgets/IconItem.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/TreeNodeContainer.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/ScreenRows.h"
#include "screens/tools/ToolLook.h"

namespace screens {
namespace {

using namespace gui::widgets;

constexpr LayoutRow Button(int32_t parent, int32_t id, uint32_t key, int32_t caption = 0) {
  return Row(LAYOUT_TYPE_BUTTON, parent, id, key, caption, caption != 0 ? VALUE_TYPE_STRING : 0);
}
constexpr LayoutRow List(int32_t parent, int32_t id, uint32_t key) {
  return Row(LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, parent, id, key);
}

// The screen as it reads: the pages at the left, the tree in the middle with its buttons below,
// the favourites at the right with the help and the list's buttons below them.
constexpr LayoutRow kRows[] = {
    Panel(0, TREE_NODE_ROOT, TREE_KEY_ROOT),
    Box(TREE_NODE_ROOT, TREE_NODE_GROUND, TREE_KEY_GROUND),
    Box(TREE_NODE_ROOT, TREE_NODE_BAND, TREE_KEY_BAND),
    Box(TREE_NODE_ROOT, TREE_NODE_TOP_BAR, TREE_KEY_TOP_BAR),
    Label(TREE_NODE_ROOT, TREE_NODE_TITLE, TREE_KEY_TITLE, strings::STR_TREE_MAP_TITLE),
    Label(TREE_NODE_ROOT, TREE_NODE_SHORTCUT_TITLE, TREE_KEY_SHORTCUT_TITLE,
          strings::STR_TREE_MAP_SHORTCUTS),
    Panel(TREE_NODE_ROOT, TREE_NODE_PAGE_COLUMN, TREE_KEY_PAGE_COLUMN),
    List(TREE_NODE_PAGE_COLUMN, TREE_NODE_PAGE_LIST, TREE_KEY_PAGE_LIST),
    Panel(TREE_NODE_ROOT, TREE_NODE_TREE_AREA, TREE_KEY_TREE_AREA),
    Panel(TREE_NODE_ROOT, TREE_NODE_TREE_BUTTONS, TREE_KEY_TREE_BUTTONS),
    Button(TREE_NODE_TREE_BUTTONS, TREE_NODE_PAGE_UP, TREE_KEY_PAGE_UP),
    Button(TREE_NODE_TREE_BUTTONS, TREE_NODE_PAGE_DOWN, TREE_KEY_PAGE_DOWN),
    Button(TREE_NODE_TREE_BUTTONS, TREE_NODE_EXPAND_ALL, TREE_KEY_EXPAND_ALL),
    Label(TREE_NODE_TREE_BUTTONS, TREE_NODE_EXPAND_LABEL, TREE_KEY_EXPAND_LABEL,
          strings::STR_TREE_MAP_EXPAND_ALL),
    Panel(TREE_NODE_ROOT, TREE_NODE_SHORTCUT_PANEL, TREE_KEY_SHORTCUT_PANEL),
    List(TREE_NODE_SHORTCUT_PANEL, TREE_NODE_SHORTCUT_LIST, TREE_KEY_SHORTCUT_LIST),
    Panel(TREE_NODE_ROOT, TREE_NODE_SHORTCUT_FOOT, TREE_KEY_SHORTCUT_FOOT),
    Panel(TREE_NODE_ROOT, TREE_NODE_BUTTON_ROW, TREE_KEY_BUTTON_ROW),
    Button(TREE_NODE_BUTTON_ROW, TREE_NODE_RECOVER_DEFAULT, TREE_KEY_RECOVER_DEFAULT,
           strings::STR_TREE_MAP_RECOVER_DEFAULT),
    Button(TREE_NODE_BUTTON_ROW, TREE_NODE_DELETE_ALL, TREE_KEY_DELETE_ALL,
           strings::STR_TREE_MAP_DELETE_ALL),
    Button(TREE_NODE_BUTTON_ROW, TREE_NODE_EXIT, TREE_KEY_EXIT, strings::STR_TREE_MAP_EXIT),
    Box(TREE_NODE_ROOT, TREE_NODE_HELP_ICON, TREE_KEY_HELP_ICON),
    Label(TREE_NODE_ROOT, TREE_NODE_HELP, TREE_KEY_HELP, strings::STR_TREE_MAP_HELP),
};
static_assert(std::size(kRows) == 23);

#define PLACE(key, x, y, w, h)                                                   \
  AttrInt(key, ATTR_X, x), AttrInt(key, ATTR_Y, y), AttrInt(key, ATTR_WIDTH, w), \
      AttrInt(key, ATTR_HEIGHT, h)
#define TEXT(key, size, colour) \
  AttrInt(key, ATTR_FONT_SIZE, size), AttrColor(key, ATTR_TEXT_COLOR, colour)
#define FILL(key, colour) AttrColor(key, ATTR_BACKGROUND_COLOR, colour)
// A picture button of the tree's bar: its three looks, with a quiet ring under the pointer.
#define PICTURE_BUTTON(key, normal, lit)                                         \
  AttrInt(key, ATTR_IMAGE_ID + 0, normal), AttrInt(key, ATTR_IMAGE_ID + 1, lit), \
      AttrInt(key, ATTR_IMAGE_ID + 3, lit), AttrInt(key, ATTR_IMAGE_ID + 4, lit), AttrEnd(key)
#define LIST_BUTTON(key)                                                          \
  AttrInt(key, ATTR_FONT_SIZE, 15), AttrColor(key, ATTR_TEXT_COLOR, kToolText),   \
      FILL(key, kToolButton), AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kToolAccent), \
      AttrColor(key, ATTR_HOVER_TEXT_COLOR, kToolAccent),                         \
      AttrColor(key, ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent),                   \
      AttrColor(key, ATTR_FOCUS_BACKGROUND_COLOR, kToolRowFocus), AttrEnd(key)

constexpr LayoutAttributeRow kStyle[] = {
    PLACE(TREE_KEY_ROOT, 0, 0, 1024, 768),
    FILL(TREE_KEY_ROOT, kToolGround),
    AttrEnd(TREE_KEY_ROOT),
    PLACE(TREE_KEY_GROUND, 0, 0, 1024, 768),
    FILL(TREE_KEY_GROUND, kToolGround),
    AttrEnd(TREE_KEY_GROUND),
    PLACE(TREE_KEY_BAND, 0, 54, 1024, 649),
    FILL(TREE_KEY_BAND, kToolBar),
    AttrEnd(TREE_KEY_BAND),
    // The accent rule under the top of the screen.
    PLACE(TREE_KEY_TOP_BAR, 0, 52, 1024, 2),
    FILL(TREE_KEY_TOP_BAR, kToolAccent),
    AttrEnd(TREE_KEY_TOP_BAR),
    PLACE(TREE_KEY_TITLE, 14, 78, 460, 26),
    TEXT(TREE_KEY_TITLE, 18, kToolAccent),
    AttrEnd(TREE_KEY_TITLE),
    PLACE(TREE_KEY_SHORTCUT_TITLE, 624, 78, 382, 26),
    TEXT(TREE_KEY_SHORTCUT_TITLE, 18, kToolAccent),
    AttrEnd(TREE_KEY_SHORTCUT_TITLE),

    PLACE(TREE_KEY_PAGE_COLUMN, 15, 108, 127, 550),
    FILL(TREE_KEY_PAGE_COLUMN, kToolPanel),
    AttrEnd(TREE_KEY_PAGE_COLUMN),
    PLACE(TREE_KEY_PAGE_LIST, 2, 2, 123, 546),
    AttrInt(TREE_KEY_PAGE_LIST, ATTR_WIDGET_PARAM_FIRST + 7, 2),
    AttrEnd(TREE_KEY_PAGE_LIST),
    AttrInt(TREE_KEY_PAGE_BUTTON, ATTR_WIDTH, 123),
    AttrInt(TREE_KEY_PAGE_BUTTON, ATTR_HEIGHT, 30),
    AttrInt(TREE_KEY_PAGE_BUTTON, ATTR_FONT_SIZE, 15),
    AttrColor(TREE_KEY_PAGE_BUTTON, ATTR_TEXT_COLOR, kToolQuietText),
    FILL(TREE_KEY_PAGE_BUTTON, kToolPanel),
    AttrColor(TREE_KEY_PAGE_BUTTON, ATTR_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_PAGE_BUTTON, ATTR_HOVER_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_PAGE_BUTTON, ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_PAGE_BUTTON, ATTR_FOCUS_BACKGROUND_COLOR, kToolRowFocus),
    AttrEnd(TREE_KEY_PAGE_BUTTON),

    PLACE(TREE_KEY_TREE_AREA, 143, 108, 469, 516),
    FILL(TREE_KEY_TREE_AREA, kToolPanel),
    AttrEnd(TREE_KEY_TREE_AREA),
    PLACE(TREE_KEY_BRANCH, 0, 0, 469, 516),
    AttrInt(TREE_KEY_BRANCH, ATTR_WIDGET_PARAM_FIRST + 6, 4),
    AttrEnd(TREE_KEY_BRANCH),
    // A question of the tree: one title row, its action mark shown under the pointer.
    AttrInt(TREE_KEY_ENTRY, ATTR_WIDTH, 460),
    AttrInt(TREE_KEY_ENTRY, ATTR_HEIGHT, 23),
    AttrInt(TREE_KEY_ENTRY, ATTR_AUTO_HEIGHT, 1),
    AttrInt(TREE_KEY_ENTRY, ATTR_FONT_SIZE, 15),
    AttrColor(TREE_KEY_ENTRY, ATTR_TEXT_COLOR, kToolText),
    AttrColor(TREE_KEY_ENTRY, ATTR_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_ENTRY, ATTR_HOVER_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_ENTRY, ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent),
    AttrInt(TREE_KEY_ENTRY, ATTR_TEXT_OPTION, 0),
    AttrInt(TREE_KEY_ENTRY, ATTR_TITLE_X, 4),
    AttrInt(TREE_KEY_ENTRY, ATTR_WIDGET_PARAM_FIRST + 2, 18),
    AttrInt(TREE_KEY_ENTRY, ATTR_ACTION_ICON, gui::ART_TREE_ACTION),
    AttrInt(TREE_KEY_ENTRY, ATTR_ACTION_HOVER_ICON, gui::ART_TREE_ACTION_HOVERED),
    AttrEnd(TREE_KEY_ENTRY),
    // A submenu whose questions hang below it, behind its expander.
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_WIDTH, 460),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_HEIGHT, 23),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_AUTO_HEIGHT, 1),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_FONT_SIZE, 15),
    AttrColor(TREE_KEY_SUBMENU_ENTRY, ATTR_TEXT_COLOR, kToolText),
    AttrColor(TREE_KEY_SUBMENU_ENTRY, ATTR_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_SUBMENU_ENTRY, ATTR_HOVER_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_SUBMENU_ENTRY, ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_TEXT_OPTION, 0),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_TITLE_X, 4),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_WIDGET_PARAM_FIRST + 2, 18),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_EXPANDABLE, 1),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_COLLAPSED_ICON, gui::ART_TREE_COLLAPSED),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_EXPANDED_ICON, gui::ART_TREE_EXPANDED),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_ACTION_ICON, gui::ART_TREE_ACTION),
    AttrInt(TREE_KEY_SUBMENU_ENTRY, ATTR_ACTION_HOVER_ICON, gui::ART_TREE_ACTION_HOVERED),
    AttrEnd(TREE_KEY_SUBMENU_ENTRY),

    PLACE(TREE_KEY_TREE_BUTTONS, 143, 626, 469, 31),
    FILL(TREE_KEY_TREE_BUTTONS, kToolPanel),
    AttrEnd(TREE_KEY_TREE_BUTTONS),
    PLACE(TREE_KEY_PAGE_UP, 9, 3, 24, 24),
    PICTURE_BUTTON(TREE_KEY_PAGE_UP, gui::ART_TREE_MAP_PAGE_UP, gui::ART_TREE_MAP_PAGE_UP_LIT),
    PLACE(TREE_KEY_PAGE_DOWN, 48, 3, 24, 24),
    PICTURE_BUTTON(TREE_KEY_PAGE_DOWN, gui::ART_TREE_MAP_PAGE_DOWN,
                   gui::ART_TREE_MAP_PAGE_DOWN_LIT),
    PLACE(TREE_KEY_EXPAND_ALL, 90, 3, 24, 24),
    AttrInt(TREE_KEY_EXPAND_ALL, ATTR_IMAGE_ID + 0, kExpandAllImages[0]),
    AttrInt(TREE_KEY_EXPAND_ALL, ATTR_IMAGE_ID + 1, kExpandAllImages[1]),
    AttrInt(TREE_KEY_EXPAND_ALL, ATTR_IMAGE_ID + 3, kExpandAllImages[2]),
    AttrInt(TREE_KEY_EXPAND_ALL, ATTR_IMAGE_ID + 4, kExpandAllImages[1]),
    AttrEnd(TREE_KEY_EXPAND_ALL),
    PLACE(TREE_KEY_EXPAND_LABEL, 118, 5, 220, 22),
    TEXT(TREE_KEY_EXPAND_LABEL, 14, kToolQuietText),
    AttrEnd(TREE_KEY_EXPAND_LABEL),

    PLACE(TREE_KEY_SHORTCUT_PANEL, 624, 108, 382, 357),
    FILL(TREE_KEY_SHORTCUT_PANEL, kToolPanel),
    AttrEnd(TREE_KEY_SHORTCUT_PANEL),
    PLACE(TREE_KEY_SHORTCUT_LIST, 5, 2, 372, 353),
    AttrInt(TREE_KEY_SHORTCUT_LIST, ATTR_WIDGET_PARAM_FIRST + 6, 2),
    AttrInt(TREE_KEY_SHORTCUT_LIST, ATTR_WIDGET_PARAM_FIRST + 7, 1),
    AttrEnd(TREE_KEY_SHORTCUT_LIST),
    // A favourite: its star at the left, the question's prompt beside it.
    AttrInt(TREE_KEY_SHORTCUT, ATTR_WIDTH, 368),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_HEIGHT, 26),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_FONT_SIZE, 15),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_TEXT_WIDTH, 368),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_TEXT_COLOR, kToolText),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_HOVER_TEXT_COLOR, kToolAccent),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_HOVER_FOCUS_TEXT_COLOR, kToolAccent),
    FILL(TREE_KEY_SHORTCUT, kToolPanel),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_FOCUS_BACKGROUND_COLOR, kToolRowFocus),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_HOVER_BACKGROUND_COLOR, kToolRowFocus),
    AttrColor(TREE_KEY_SHORTCUT, ATTR_HOVER_FOCUS_BACKGROUND_COLOR, kToolRowFocus),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_TEXT_OPTION, 0),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_LABEL_X, 30),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_ICON_PLACEMENT, ICON_LEFT),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_ICON_SIZE, 20),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_STATE_ICON_ID_FIRST + 0, gui::ART_TREE_MAP_STAR),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_STATE_ICON_ID_FIRST + 1, gui::ART_TREE_MAP_STAR_LIT),
    AttrInt(TREE_KEY_SHORTCUT, ATTR_STATE_ICON_ID_FIRST + 2, gui::ART_TREE_MAP_STAR_LIT),
    AttrEnd(TREE_KEY_SHORTCUT),
    PLACE(TREE_KEY_SHORTCUT_FOOT, 624, 466, 382, 32),
    AttrEnd(TREE_KEY_SHORTCUT_FOOT),

    PLACE(TREE_KEY_HELP_ICON, 623, 515, 26, 26),
    AttrInt(TREE_KEY_HELP_ICON, ATTR_IMAGE_ID, gui::ART_TREE_MAP_HELP),
    AttrEnd(TREE_KEY_HELP_ICON),
    PLACE(TREE_KEY_HELP, 657, 516, 349, 100),
    TEXT(TREE_KEY_HELP, 13, kToolQuietText),
    AttrEnd(TREE_KEY_HELP),

    PLACE(TREE_KEY_BUTTON_ROW, 623, 624, 384, 35),
    AttrEnd(TREE_KEY_BUTTON_ROW),
    PLACE(TREE_KEY_RECOVER_DEFAULT, 0, 0, 126, 35),
    LIST_BUTTON(TREE_KEY_RECOVER_DEFAULT),
    PLACE(TREE_KEY_DELETE_ALL, 129, 0, 126, 35),
    LIST_BUTTON(TREE_KEY_DELETE_ALL),
    PLACE(TREE_KEY_EXIT, 258, 0, 126, 35),
    LIST_BUTTON(TREE_KEY_EXIT),
    kAttributeTableEnd,
};

#undef PLACE
#undef TEXT
#undef FILL
#undef PICTURE_BUTTON
#undef LIST_BUTTON

}  // namespace

std::span<const LayoutRow> SetupTreeMapRows() { return kRows; }
std::span<const LayoutAttributeRow> SetupTreeMapStyle() { return kStyle; }

}  // namespace screens
