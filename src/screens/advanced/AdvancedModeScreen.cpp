#include "screens/advanced/AdvancedModeScreen.h"

#include "LumoStrings.h"
#include "gui/images/ArtworkIds.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PageContainer.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/ToggleSwitch.h"
#include "gui/widgets/ValueText.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/forms/BoardSubItems.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/ScreenRows.h"

namespace screens {
namespace {

using namespace gui::widgets;

// The theme: a calm dark ground, one accent for focus and hover, white text.
constexpr uint32_t kGround = 0xFF15181D;
constexpr uint32_t kBar = 0xFF1E2228;
constexpr uint32_t kPanel = 0xFF1A1E24;
constexpr uint32_t kRowFocus = 0xFF26303A;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kQuietText = 0xFFA9B1BA;
constexpr uint32_t kDisabledText = 0xFF727271;
constexpr uint32_t kSeparator = 0xFF9FA0A0;
// The FAQ note: dark text on a light, half-transparent card.
constexpr uint32_t kFaqNote = 0x80FFFFFF;
constexpr uint32_t kNoteText = 0xFF000000;
// Button texts of the rows start at the left like the prompts beside them.
constexpr int32_t kAlignStart = 0;
// Values sit a little inside their boxes rather than on the border (the text offset of the
// combo box and of the text field share one id).
constexpr uint32_t ATTR_VALUE_TEXT_INSET = ATTR_TEXT_FIELD_OFFSET_X;
constexpr int32_t kValueInset = 8;

constexpr LayoutRow ButtonRow(ItemCallback activate, int32_t parent, int32_t id, uint32_t key,
                              int32_t caption) {
  return {activate, caption, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, parent, id, key};
}

// A frame button: white text, the accent on hover and focus, its width from the design.
#define FRAME_BUTTON(key, width)                                                                \
  AttrInt(key, ATTR_WIDTH, width), AttrInt(key, ATTR_HEIGHT, 24),                               \
      AttrInt(key, ATTR_FONT_SIZE, 14), AttrColor(key, ATTR_TEXT_COLOR, kText),                 \
      AttrColor(key, ATTR_HOVER_TEXT_COLOR, kAccent),                                           \
      AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kAccent),                                           \
      AttrColor(key, ATTR_HOVER_FOCUS_TEXT_COLOR, kAccent), AttrInt(key, ATTR_REPORT_HOVER, 1), \
      AttrEnd(key)

// A picture of the front end's image package, placed in its parent.
#define FRAME_PICTURE(key, x, y, width, height, image)                                       \
  AttrInt(key, ATTR_X, x), AttrInt(key, ATTR_Y, y), AttrInt(key, ATTR_WIDTH, width),         \
      AttrInt(key, ATTR_HEIGHT, height), AttrGuid(key, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID), \
      AttrInt(key, ATTR_IMAGE_ID, image), AttrEnd(key)

// A prompt narrowed for the board's value boxes beside it: the prompt's look at a width of its
// own.
#define NARROW_PROMPT(key, width)                                                           \
  AttrInt(key, ATTR_X, 12), AttrInt(key, ATTR_WIDTH, width), AttrInt(key, ATTR_HEIGHT, 25), \
      AttrInt(key, ATTR_FONT_SIZE, 16), AttrColor(key, ATTR_TEXT_COLOR, kText),             \
      AttrColor(key, ATTR_DISABLED_TEXT_COLOR, kDisabledText), AttrEnd(key)
// A value box: its picture, and the board's value over it in the value font.
#define VALUE_BOX(key, width, image)                                                          \
  AttrInt(key, ATTR_Y, 1), AttrInt(key, ATTR_WIDTH, width), AttrInt(key, ATTR_HEIGHT, 28),    \
      AttrGuid(key, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID), AttrInt(key, ATTR_IMAGE_ID, image), \
      AttrInt(key, ATTR_FONT_SIZE, 12), AttrEnd(key)

constexpr LayoutRow kRows[] = {
    Row(LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ADVANCED_ROOT, KEY_ADVANCED_ROOT),
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ADVANCED_ROOT, NODE_ADVANCED_BACKDROP,
        KEY_ADVANCED_BACKDROP),
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ADVANCED_ROOT, NODE_TOP_BAR, KEY_TOP_BAR),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_TOP_BAR, NODE_SMALL_MARK, KEY_SMALL_MARK),
    Row(LAYOUT_TYPE_LABEL, NODE_TOP_BAR, NODE_TITLE, KEY_TITLE, strings::STR_PRODUCT_NAME,
        VALUE_TYPE_STRING),
    Row(LAYOUT_TYPE_LABEL, NODE_ADVANCED_ROOT, NODE_VERSION_LINE, KEY_VERSION_LINE,
        strings::STR_VERSION_LINE, VALUE_TYPE_STRING),
    Row(LAYOUT_TYPE_ORVE_SETUP_PAGE_CONTAINER, NODE_ADVANCED_ROOT, NODE_PAGE_FRAME, KEY_PAGE_FRAME),
    Row(LAYOUT_TYPE_HORIZONTAL_LIST_CONTAINER, NODE_PAGE_FRAME, NODE_TAB_LIST, KEY_TAB_LIST),
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_PAGE_FRAME, NODE_PAGE_AREA, KEY_PAGE_AREA),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_PAGE_FRAME, NODE_HELP_MARK, KEY_HELP_MARK),
    Row(LAYOUT_TYPE_LABEL, NODE_PAGE_FRAME, NODE_HELP_LINE, KEY_HELP_LINE, 0, VALUE_TYPE_STRING),
    // The top bar: the clock, and the shortcuts at its right.
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_TOP_BAR, NODE_CLOCK_BOX, KEY_CLOCK_BOX),
    {OnClock, 0, 0, LAYOUT_TYPE_CLOCK, NODE_CLOCK_BOX, NODE_CLOCK, KEY_CLOCK},
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_TOP_BAR, NODE_TOP_DIVIDER, KEY_TOP_DIVIDER),
    Row(LAYOUT_TYPE_HORIZONTAL_LIST_CONTAINER, NODE_TOP_BAR, NODE_SHORTCUTS, KEY_SHORTCUTS),
    ButtonRow(OnLanguageButton, NODE_SHORTCUTS, NODE_LANGUAGE_BUTTON, KEY_LANGUAGE_BUTTON,
              strings::STR_LANGUAGE_NAME),
    ButtonRow(OnFavoriteButton, NODE_SHORTCUTS, NODE_FAVORITE_BUTTON, KEY_FAVORITE_BUTTON,
              strings::STR_FRAME_FAVORITE),
    ButtonRow(OnVentoButton, NODE_SHORTCUTS, NODE_VENTO_BUTTON, KEY_VENTO_BUTTON,
              strings::STR_FRAME_VENTO),
    ButtonRow(OnHotKeysButton, NODE_SHORTCUTS, NODE_HOT_KEYS_BUTTON, KEY_HOT_KEYS_BUTTON,
              strings::STR_FRAME_HOT_KEYS),
    // The bottom bar.
    Row(LAYOUT_TYPE_HORIZONTAL_LIST_CONTAINER, NODE_ADVANCED_ROOT, NODE_BOTTOM_BAR, KEY_BOTTOM_BAR),
    ButtonRow(OnLastModifiedButton, NODE_BOTTOM_BAR, NODE_LAST_MODIFIED_BUTTON,
              KEY_LAST_MODIFIED_BUTTON, strings::STR_FRAME_LAST_MODIFIED),
    Row(LAYOUT_TYPE_LINE, NODE_BOTTOM_BAR, NODE_BOTTOM_DIVIDER, KEY_BOTTOM_DIVIDER),
    ButtonRow(OnLumoModeButtonRow, NODE_BOTTOM_BAR, NODE_LUMO_MODE_BUTTON, KEY_LUMO_MODE_BUTTON,
              strings::STR_FRAME_LUMO_MODE),
    ButtonRow(OnFaqButton, NODE_BOTTOM_BAR, NODE_FAQ_BUTTON, KEY_FAQ_BUTTON,
              strings::STR_FRAME_FAQ),
    // The Hardware Monitor column; its cells are made by code.
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ADVANCED_ROOT, NODE_MONITOR_COLUMN, KEY_MONITOR_COLUMN),
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_MONITOR_COLUMN, NODE_MONITOR_BODY, KEY_MONITOR_BODY),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_MONITOR_BODY, NODE_MONITOR_MARK, KEY_MONITOR_MARK),
    Row(LAYOUT_TYPE_LABEL, NODE_MONITOR_BODY, NODE_MONITOR_TITLE, KEY_MONITOR_TITLE,
        strings::STR_MONITOR_TITLE, VALUE_TYPE_STRING),
    // Last, so that it lies over everything else.
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ADVANCED_ROOT, NODE_FAQ_NOTE, KEY_FAQ_NOTE),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_FAQ_NOTE, NODE_FAQ_NOTE_PICTURE, KEY_FAQ_NOTE_PICTURE),
    Row(LAYOUT_TYPE_LABEL, NODE_FAQ_NOTE, NODE_FAQ_NOTE_TEXT, KEY_FAQ_NOTE_TEXT,
        strings::STR_FRAME_FAQ_TEXT, VALUE_TYPE_STRING),
};

constexpr LayoutAttributeRow kStyle[] = {
    AttrInt(KEY_ADVANCED_ROOT, ATTR_X, 0),
    AttrInt(KEY_ADVANCED_ROOT, ATTR_Y, 0),
    AttrInt(KEY_ADVANCED_ROOT, ATTR_WIDTH, 1024),
    AttrInt(KEY_ADVANCED_ROOT, ATTR_HEIGHT, 768),
    AttrColor(KEY_ADVANCED_ROOT, ATTR_BACKGROUND_COLOR, kGround),
    AttrEnd(KEY_ADVANCED_ROOT),

    AttrInt(KEY_ADVANCED_BACKDROP, ATTR_X, 0),
    AttrInt(KEY_ADVANCED_BACKDROP, ATTR_Y, 0),
    AttrInt(KEY_ADVANCED_BACKDROP, ATTR_WIDTH, 1024),
    AttrInt(KEY_ADVANCED_BACKDROP, ATTR_HEIGHT, 768),
    AttrColor(KEY_ADVANCED_BACKDROP, ATTR_BACKGROUND_COLOR, kGround),
    AttrEnd(KEY_ADVANCED_BACKDROP),

    AttrInt(KEY_TOP_BAR, ATTR_X, 0),
    AttrInt(KEY_TOP_BAR, ATTR_Y, 0),
    AttrInt(KEY_TOP_BAR, ATTR_WIDTH, 1024),
    AttrInt(KEY_TOP_BAR, ATTR_HEIGHT, 75),
    AttrColor(KEY_TOP_BAR, ATTR_BACKGROUND_COLOR, kBar),
    AttrEnd(KEY_TOP_BAR),

    FRAME_PICTURE(KEY_SMALL_MARK, 19, 15, 67, 14, gui::ART_FRAME_SMALL_MARK),

    AttrInt(KEY_TITLE, ATTR_X, 105),
    AttrInt(KEY_TITLE, ATTR_Y, 8),
    AttrInt(KEY_TITLE, ATTR_WIDTH, 360),
    AttrInt(KEY_TITLE, ATTR_HEIGHT, 28),
    AttrInt(KEY_TITLE, ATTR_FONT_SIZE, 22),
    AttrColor(KEY_TITLE, ATTR_TEXT_COLOR, kAccent),
    AttrEnd(KEY_TITLE),

    AttrInt(KEY_VERSION_LINE, ATTR_X, 0),
    AttrInt(KEY_VERSION_LINE, ATTR_Y, 738),
    AttrInt(KEY_VERSION_LINE, ATTR_WIDTH, 1024),
    AttrInt(KEY_VERSION_LINE, ATTR_HEIGHT, 24),
    AttrInt(KEY_VERSION_LINE, ATTR_FONT_SIZE, 13),
    AttrColor(KEY_VERSION_LINE, ATTR_TEXT_COLOR, kQuietText),
    AttrEnd(KEY_VERSION_LINE),

    AttrInt(KEY_PAGE_FRAME, ATTR_X, 0),
    AttrInt(KEY_PAGE_FRAME, ATTR_Y, 81),
    AttrInt(KEY_PAGE_FRAME, ATTR_WIDTH, 1024),
    AttrInt(KEY_PAGE_FRAME, ATTR_HEIGHT, 607),
    AttrEnd(KEY_PAGE_FRAME),

    AttrInt(KEY_TAB_LIST, ATTR_X, 44),
    AttrInt(KEY_TAB_LIST, ATTR_Y, 0),
    AttrInt(KEY_TAB_LIST, ATTR_WIDTH, 793),
    AttrInt(KEY_TAB_LIST, ATTR_HEIGHT, 29),
    AttrInt(KEY_TAB_LIST, ATTR_NAV_MODE, NAV_ROW),
    AttrEnd(KEY_TAB_LIST),

    AttrInt(KEY_PAGE_AREA, ATTR_X, 0),
    AttrInt(KEY_PAGE_AREA, ATTR_Y, 30),
    AttrInt(KEY_PAGE_AREA, ATTR_WIDTH, 837),
    AttrInt(KEY_PAGE_AREA, ATTR_HEIGHT, 466),
    AttrColor(KEY_PAGE_AREA, ATTR_BACKGROUND_COLOR, kPanel),
    AttrEnd(KEY_PAGE_AREA),

    FRAME_PICTURE(KEY_HELP_MARK, 11, 518, 26, 26, gui::ART_FRAME_HELP_MARK),
    AttrInt(KEY_HELP_LINE, ATTR_X, 50),
    AttrInt(KEY_HELP_LINE, ATTR_Y, 514),
    AttrInt(KEY_HELP_LINE, ATTR_WIDTH, 777),
    AttrInt(KEY_HELP_LINE, ATTR_HEIGHT, 60),
    AttrInt(KEY_HELP_LINE, ATTR_FONT_SIZE, 14),
    AttrColor(KEY_HELP_LINE, ATTR_TEXT_COLOR, kQuietText),
    AttrEnd(KEY_HELP_LINE),

    AttrInt(KEY_CLOCK_BOX, ATTR_X, 18),
    AttrInt(KEY_CLOCK_BOX, ATTR_Y, 43),
    AttrInt(KEY_CLOCK_BOX, ATTR_WIDTH, 170),
    AttrInt(KEY_CLOCK_BOX, ATTR_HEIGHT, 30),
    AttrEnd(KEY_CLOCK_BOX),
    AttrInt(KEY_CLOCK, ATTR_X, 0),
    AttrInt(KEY_CLOCK, ATTR_Y, 0),
    AttrInt(KEY_CLOCK, ATTR_WIDTH, 170),
    AttrInt(KEY_CLOCK, ATTR_HEIGHT, 30),
    AttrInt(KEY_CLOCK, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_CLOCK, ATTR_TEXT_COLOR, kText),
    AttrEnd(KEY_CLOCK),

    FRAME_PICTURE(KEY_TOP_DIVIDER, 198, 45, 3, 24, gui::ART_FRAME_DIVIDER),
    AttrInt(KEY_SHORTCUTS, ATTR_X, 508),
    AttrInt(KEY_SHORTCUTS, ATTR_Y, 46),
    AttrInt(KEY_SHORTCUTS, ATTR_WIDTH, 510),
    AttrInt(KEY_SHORTCUTS, ATTR_HEIGHT, 24),
    AttrEnd(KEY_SHORTCUTS),
    FRAME_BUTTON(KEY_LANGUAGE_BUTTON, 110),
    FRAME_BUTTON(KEY_FAVORITE_BUTTON, 130),
    FRAME_BUTTON(KEY_VENTO_BUTTON, 150),
    FRAME_BUTTON(KEY_HOT_KEYS_BUTTON, 110),

    AttrInt(KEY_BOTTOM_BAR, ATTR_X, 0),
    AttrInt(KEY_BOTTOM_BAR, ATTR_Y, 708),
    AttrInt(KEY_BOTTOM_BAR, ATTR_WIDTH, 1024),
    AttrInt(KEY_BOTTOM_BAR, ATTR_HEIGHT, 29),
    AttrColor(KEY_BOTTOM_BAR, ATTR_BACKGROUND_COLOR, kBar),
    AttrEnd(KEY_BOTTOM_BAR),
    FRAME_BUTTON(KEY_LAST_MODIFIED_BUTTON, 190),
    AttrInt(KEY_BOTTOM_DIVIDER, ATTR_WIDTH, 1),
    AttrInt(KEY_BOTTOM_DIVIDER, ATTR_HEIGHT, 24),
    AttrColor(KEY_BOTTOM_DIVIDER, ATTR_BACKGROUND_COLOR, kSeparator),
    AttrEnd(KEY_BOTTOM_DIVIDER),
    FRAME_BUTTON(KEY_LUMO_MODE_BUTTON, 150),
    FRAME_BUTTON(KEY_FAQ_BUTTON, 190),

    AttrInt(KEY_MONITOR_COLUMN, ATTR_X, 844),
    AttrInt(KEY_MONITOR_COLUMN, ATTR_Y, 80),
    AttrInt(KEY_MONITOR_COLUMN, ATTR_WIDTH, 180),
    AttrInt(KEY_MONITOR_COLUMN, ATTR_HEIGHT, 608),
    AttrEnd(KEY_MONITOR_COLUMN),
    AttrInt(KEY_MONITOR_BODY, ATTR_X, 0),
    AttrInt(KEY_MONITOR_BODY, ATTR_Y, 0),
    AttrInt(KEY_MONITOR_BODY, ATTR_WIDTH, 178),
    AttrInt(KEY_MONITOR_BODY, ATTR_HEIGHT, 604),
    AttrColor(KEY_MONITOR_BODY, ATTR_BACKGROUND_COLOR, kPanel),
    AttrEnd(KEY_MONITOR_BODY),
    FRAME_PICTURE(KEY_MONITOR_MARK, 8, 10, 18, 18, gui::ART_FRAME_MONITOR_MARK),
    AttrInt(KEY_MONITOR_TITLE, ATTR_X, 32),
    AttrInt(KEY_MONITOR_TITLE, ATTR_Y, 8),
    AttrInt(KEY_MONITOR_TITLE, ATTR_WIDTH, 140),
    AttrInt(KEY_MONITOR_TITLE, ATTR_HEIGHT, 22),
    AttrInt(KEY_MONITOR_TITLE, ATTR_FONT_SIZE, 15),
    AttrColor(KEY_MONITOR_TITLE, ATTR_TEXT_COLOR, kAccent),
    AttrEnd(KEY_MONITOR_TITLE),

    AttrInt(KEY_FAQ_NOTE, ATTR_X, 700),
    AttrInt(KEY_FAQ_NOTE, ATTR_Y, 609),
    AttrInt(KEY_FAQ_NOTE, ATTR_WIDTH, 300),
    AttrInt(KEY_FAQ_NOTE, ATTR_HEIGHT, 100),
    AttrColor(KEY_FAQ_NOTE, ATTR_BACKGROUND_COLOR, kFaqNote),
    AttrEnd(KEY_FAQ_NOTE),
    FRAME_PICTURE(KEY_FAQ_NOTE_PICTURE, 10, 10, 81, 81, gui::ART_FAQ_NOTE),
    AttrInt(KEY_FAQ_NOTE_TEXT, ATTR_X, 101),
    AttrInt(KEY_FAQ_NOTE_TEXT, ATTR_Y, 10),
    AttrInt(KEY_FAQ_NOTE_TEXT, ATTR_WIDTH, 190),
    AttrInt(KEY_FAQ_NOTE_TEXT, ATTR_HEIGHT, 80),
    AttrInt(KEY_FAQ_NOTE_TEXT, ATTR_FONT_SIZE, 12),
    AttrColor(KEY_FAQ_NOTE_TEXT, ATTR_TEXT_COLOR, kNoteText),
    AttrEnd(KEY_FAQ_NOTE_TEXT),
    kAttributeTableEnd,
};

// Eight tabs share the 793-wide row, so that none is cut off at its right end.
constexpr LayoutAttributeRow kTabStyle[] = {
    AttrInt(KEY_TAB, ATTR_WIDTH, 99),
    AttrInt(KEY_TAB, ATTR_HEIGHT, 29),
    AttrInt(KEY_TAB, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_TAB, ATTR_TEXT_COLOR, kQuietText),
    AttrColor(KEY_TAB, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_TAB, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrColor(KEY_TAB, ATTR_HOVER_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_TAB, ATTR_BACKGROUND_COLOR, kGround),
    AttrColor(KEY_TAB, ATTR_FOCUS_BACKGROUND_COLOR, kPanel),
    AttrInt(KEY_TAB, ATTR_FOCUS_ACTIVATES, 1),  // moving to a tab opens its page
    AttrEnd(KEY_TAB),
    kAttributeTableEnd,
};

// Rows are 816 wide: the prompt 500 at the left, the value widget 250 at the right.
constexpr LayoutAttributeRow kFormPageStyle[] = {
    AttrInt(KEY_FORM_PAGE, ATTR_X, 0),
    AttrInt(KEY_FORM_PAGE, ATTR_Y, 0),
    AttrInt(KEY_FORM_PAGE, ATTR_WIDTH, 837),
    AttrInt(KEY_FORM_PAGE, ATTR_HEIGHT, 466),
    AttrEnd(KEY_FORM_PAGE),
    AttrInt(KEY_ITEM_LIST, ATTR_X, 10),
    AttrInt(KEY_ITEM_LIST, ATTR_Y, 5),
    AttrInt(KEY_ITEM_LIST, ATTR_WIDTH, 837),
    AttrInt(KEY_ITEM_LIST, ATTR_HEIGHT, 456),
    AttrEnd(KEY_ITEM_LIST),

    AttrInt(KEY_CONTROL_ROW, ATTR_WIDTH, 816),
    AttrInt(KEY_CONTROL_ROW, ATTR_HEIGHT, 30),
    AttrColor(KEY_CONTROL_ROW, ATTR_FOCUS_BACKGROUND_COLOR, kRowFocus),
    AttrEnd(KEY_CONTROL_ROW),
    AttrInt(KEY_TEXT_ROW, ATTR_WIDTH, 816),
    AttrInt(KEY_TEXT_ROW, ATTR_HEIGHT, 30),
    AttrEnd(KEY_TEXT_ROW),
    AttrInt(KEY_CLOCK_ROW, ATTR_WIDTH, 816),
    AttrInt(KEY_CLOCK_ROW, ATTR_HEIGHT, 30),
    AttrColor(KEY_CLOCK_ROW, ATTR_FOCUS_BACKGROUND_COLOR, kRowFocus),
    AttrEnd(KEY_CLOCK_ROW),
    AttrInt(KEY_SUBMENU_ROW, ATTR_WIDTH, 816),
    AttrInt(KEY_SUBMENU_ROW, ATTR_HEIGHT, 30),
    AttrColor(KEY_SUBMENU_ROW, ATTR_FOCUS_BACKGROUND_COLOR, kRowFocus),
    AttrEnd(KEY_SUBMENU_ROW),

    // A submenu row's arrow: at the row's right end, where other rows end their values.
    FRAME_PICTURE(KEY_SUBMENU_ARROW, 775, 2, 15, 25, gui::ART_FRAME_SUBMENU_ARROW),

    AttrInt(KEY_PROMPT, ATTR_X, 12),
    AttrInt(KEY_PROMPT, ATTR_WIDTH, 500),
    AttrInt(KEY_PROMPT, ATTR_HEIGHT, 25),
    AttrInt(KEY_PROMPT, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_PROMPT, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_PROMPT, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_PROMPT),
    AttrInt(KEY_ONE_OF_PROMPT, ATTR_X, 12),
    AttrInt(KEY_ONE_OF_PROMPT, ATTR_WIDTH, 500),
    AttrInt(KEY_ONE_OF_PROMPT, ATTR_HEIGHT, 25),
    AttrInt(KEY_ONE_OF_PROMPT, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_ONE_OF_PROMPT, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_ONE_OF_PROMPT, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_ONE_OF_PROMPT),
    // Beside one to four value boxes, or the one wide box, the prompts give up their room.
    NARROW_PROMPT(KEY_NARROW_PROMPT_FIRST + 0, 450),
    NARROW_PROMPT(KEY_NARROW_PROMPT_FIRST + 1, 400),
    NARROW_PROMPT(KEY_NARROW_PROMPT_FIRST + 2, 350),
    NARROW_PROMPT(KEY_NARROW_PROMPT_FIRST + 3, 300),
    NARROW_PROMPT(KEY_NARROW_PROMPT_FIRST + 4, 440),
    NARROW_PROMPT(KEY_NARROW_ONE_OF_PROMPT_FIRST + 0, 450),
    NARROW_PROMPT(KEY_NARROW_ONE_OF_PROMPT_FIRST + 1, 400),
    NARROW_PROMPT(KEY_NARROW_ONE_OF_PROMPT_FIRST + 2, 350),
    NARROW_PROMPT(KEY_NARROW_ONE_OF_PROMPT_FIRST + 3, 300),
    NARROW_PROMPT(KEY_NARROW_ONE_OF_PROMPT_FIRST + 4, 440),
    VALUE_BOX(KEY_VALUE_CELL_FIRST + 0, 50, gui::ART_FRAME_VALUE_CELL_FIRST + 0),
    VALUE_BOX(KEY_VALUE_CELL_FIRST + 1, 50, gui::ART_FRAME_VALUE_CELL_FIRST + 1),
    VALUE_BOX(KEY_VALUE_CELL_FIRST + 2, 50, gui::ART_FRAME_VALUE_CELL_FIRST + 2),
    VALUE_BOX(KEY_VALUE_CELL_FIRST + 3, 50, gui::ART_FRAME_VALUE_CELL_FIRST + 3),
    VALUE_BOX(KEY_WIDE_VALUE_CELL, 60, gui::ART_FRAME_VOLTAGE_CELL),
    VALUE_BOX(KEY_VOLTAGE_CELL, 60, gui::ART_FRAME_VOLTAGE_CELL),
    AttrInt(KEY_CHECKBOX_PROMPT, ATTR_X, 12),
    AttrInt(KEY_CHECKBOX_PROMPT, ATTR_WIDTH, 500),
    AttrInt(KEY_CHECKBOX_PROMPT, ATTR_HEIGHT, 25),
    AttrInt(KEY_CHECKBOX_PROMPT, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_CHECKBOX_PROMPT, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_CHECKBOX_PROMPT, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_CHECKBOX_PROMPT),
    AttrInt(KEY_SUBMENU_PROMPT, ATTR_X, 12),
    AttrInt(KEY_SUBMENU_PROMPT, ATTR_WIDTH, 500),
    // A button centres its text where a label prompt starts its own at the top: at the height of
    // its text line the two stand on one line, so the rows of links and actions keep the step of
    // the other rows.
    AttrInt(KEY_SUBMENU_PROMPT, ATTR_HEIGHT, 20),
    AttrInt(KEY_SUBMENU_PROMPT, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_SUBMENU_PROMPT, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_SUBMENU_PROMPT, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_SUBMENU_PROMPT, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrColor(KEY_SUBMENU_PROMPT, ATTR_HOVER_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_SUBMENU_PROMPT, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrInt(KEY_SUBMENU_PROMPT, ATTR_TEXT_OPTION, kAlignStart),
    AttrEnd(KEY_SUBMENU_PROMPT),
    AttrInt(KEY_SUBTITLE_PROMPT, ATTR_X, 12),
    AttrInt(KEY_SUBTITLE_PROMPT, ATTR_WIDTH, 780),
    AttrInt(KEY_SUBTITLE_PROMPT, ATTR_HEIGHT, 25),
    AttrInt(KEY_SUBTITLE_PROMPT, ATTR_FONT_SIZE, 17),
    AttrColor(KEY_SUBTITLE_PROMPT, ATTR_TEXT_COLOR, kAccent),
    AttrEnd(KEY_SUBTITLE_PROMPT),
    AttrInt(KEY_TEXT_PROMPT, ATTR_X, 12),
    AttrInt(KEY_TEXT_PROMPT, ATTR_WIDTH, 500),
    AttrInt(KEY_TEXT_PROMPT, ATTR_HEIGHT, 25),
    AttrInt(KEY_TEXT_PROMPT, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_TEXT_PROMPT, ATTR_TEXT_COLOR, kQuietText),
    AttrEnd(KEY_TEXT_PROMPT),

    AttrInt(KEY_TEXT_VALUE, ATTR_X, 540),
    AttrInt(KEY_TEXT_VALUE, ATTR_WIDTH, 250),
    AttrInt(KEY_TEXT_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_TEXT_VALUE, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_TEXT_VALUE, ATTR_TEXT_COLOR, kText),
    AttrEnd(KEY_TEXT_VALUE),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_X, 540),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_WIDTH, 250),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_ONE_OF_VALUE, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_ONE_OF_VALUE, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_VALUE_TEXT_INSET, kValueInset),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_BUTTON_WIDTH, 20),
    AttrInt(KEY_ONE_OF_VALUE, ATTR_BUTTON_HEIGHT, 20),
    AttrGuid(KEY_ONE_OF_VALUE, ATTR_IMAGE_NAME, gui::ART_DROP_BUTTON_FILE),
    AttrGuid(KEY_ONE_OF_VALUE, ATTR_FOCUS_IMAGE_NAME, gui::ART_DROP_BUTTON_LIT_FILE),
    AttrGuid(KEY_ONE_OF_VALUE, ATTR_HOVER_IMAGE_NAME, gui::ART_DROP_BUTTON_LIT_FILE),
    // Its drop-down list: white entries, the one under the keyboard or the pointer in the
    // accent on the focused row's ground.
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_NORMAL_TEXT), kText),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_FOCUSED_TEXT), kAccent),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_FOCUSED_BACKGROUND), kRowFocus),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_HOVERED_TEXT), kAccent),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_HOVERED_BACKGROUND), kRowFocus),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_HOVERED_FOCUSED_TEXT), kAccent),
    AttrColor(KEY_ONE_OF_VALUE, RowColourAttribute(ROW_HOVERED_FOCUSED_BACKGROUND), kRowFocus),
    AttrEnd(KEY_ONE_OF_VALUE),
    AttrInt(KEY_ENTRY_VALUE, ATTR_X, 540),
    AttrInt(KEY_ENTRY_VALUE, ATTR_WIDTH, 250),
    AttrInt(KEY_ENTRY_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_ENTRY_VALUE, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_ENTRY_VALUE, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_ENTRY_VALUE, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrInt(KEY_ENTRY_VALUE, ATTR_VALUE_TEXT_INSET, kValueInset),
    AttrEnd(KEY_ENTRY_VALUE),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_X, 540),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_WIDTH, 60),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_NORMAL_ON_ID, gui::ART_SWITCH_NORMAL_ON),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_NORMAL_OFF_ID, gui::ART_SWITCH_NORMAL_OFF),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_DISABLED_ON_ID, gui::ART_SWITCH_DISABLED_ON),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_DISABLED_OFF_ID, gui::ART_SWITCH_DISABLED_OFF),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_HOVERED_FOCUSED_ON_ID,
            gui::ART_SWITCH_HOVERED_FOCUSED_ON),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_HOVERED_FOCUSED_OFF_ID,
            gui::ART_SWITCH_HOVERED_FOCUSED_OFF),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_HOVERED_ON_ID, gui::ART_SWITCH_HOVERED_ON),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_HOVERED_OFF_ID, gui::ART_SWITCH_HOVERED_OFF),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_FOCUSED_ON_ID, gui::ART_SWITCH_FOCUSED_ON),
    AttrInt(KEY_CHECKBOX_VALUE, ATTR_SWITCH_FOCUSED_OFF_ID, gui::ART_SWITCH_FOCUSED_OFF),
    AttrColor(KEY_CHECKBOX_VALUE, ATTR_TEXT_COLOR, kQuietText),
    AttrColor(KEY_CHECKBOX_VALUE, ATTR_FOCUS_TEXT_COLOR, kText),
    AttrColor(KEY_CHECKBOX_VALUE, ATTR_HOVER_TEXT_COLOR, kText),
    AttrColor(KEY_CHECKBOX_VALUE, ATTR_HOVER_FOCUS_TEXT_COLOR, kText),
    AttrColor(KEY_CHECKBOX_VALUE, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_CHECKBOX_VALUE),
    AttrInt(KEY_DATE_VALUE, ATTR_X, 540),
    AttrInt(KEY_DATE_VALUE, ATTR_WIDTH, 250),
    AttrInt(KEY_DATE_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_DATE_VALUE, ATTR_FONT_SIZE, 16),
    AttrInt(KEY_DATE_VALUE, ATTR_TEXT_OPTION, kAlignStart),
    AttrColor(KEY_DATE_VALUE, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_DATE_VALUE, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_DATE_VALUE, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrColor(KEY_DATE_VALUE, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_DATE_VALUE),
    AttrInt(KEY_TIME_VALUE, ATTR_X, 540),
    AttrInt(KEY_TIME_VALUE, ATTR_WIDTH, 250),
    AttrInt(KEY_TIME_VALUE, ATTR_HEIGHT, 28),
    AttrInt(KEY_TIME_VALUE, ATTR_FONT_SIZE, 16),
    AttrInt(KEY_TIME_VALUE, ATTR_TEXT_OPTION, kAlignStart),
    AttrColor(KEY_TIME_VALUE, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_TIME_VALUE, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_TIME_VALUE, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrColor(KEY_TIME_VALUE, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_TIME_VALUE),

    AttrInt(KEY_SUBPAGE_HEADER, ATTR_WIDTH, 816),
    AttrInt(KEY_SUBPAGE_HEADER, ATTR_HEIGHT, 30),
    AttrEnd(KEY_SUBPAGE_HEADER),
    FRAME_PICTURE(KEY_BACK_ARROW, 4, 1, 27, 25, gui::ART_FRAME_BACK_ARROW),
    AttrInt(KEY_BACK_BUTTON, ATTR_X, 31),
    AttrInt(KEY_BACK_BUTTON, ATTR_WIDTH, 736),
    AttrInt(KEY_BACK_BUTTON, ATTR_HEIGHT, 26),
    AttrInt(KEY_BACK_BUTTON, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_BACK_BUTTON, ATTR_TEXT_COLOR, kQuietText),
    AttrColor(KEY_BACK_BUTTON, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_BACK_BUTTON, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrInt(KEY_BACK_BUTTON, ATTR_TEXT_OPTION, kAlignStart),
    AttrEnd(KEY_BACK_BUTTON),
    AttrInt(KEY_SEPARATOR, ATTR_X, 12),
    AttrInt(KEY_SEPARATOR, ATTR_WIDTH, 750),
    AttrInt(KEY_SEPARATOR, ATTR_HEIGHT, 10),
    AttrColor(KEY_SEPARATOR, ATTR_TEXT_COLOR, kSeparator),
    AttrEnd(KEY_SEPARATOR),
    kAttributeTableEnd,
};

#undef FRAME_BUTTON
#undef FRAME_PICTURE

}  // namespace

std::span<const LayoutRow> AdvancedModeRows() { return kRows; }
std::span<const LayoutAttributeRow> AdvancedModeStyle() { return kStyle; }
std::span<const LayoutAttributeRow> TabStyle() { return kTabStyle; }
std::span<const LayoutAttributeRow> FormPageStyle() { return kFormPageStyle; }

}  // namespace screens
