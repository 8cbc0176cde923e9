/*
 * Describes the page as constant tables and hands them out as read-only spans. The row table gives
 * the tree: a row names its parent, its own node id, a callback if it has one, and a key. That key
 * leads to the row's block in the style table, which holds place, colours and pictures. The fan
 * buttons and the curve graphs have no rows, so their looks stand in two small tables of their
 * own. The item kind of a node is kept apart from its row and is looked up by node id.
 */
#include "screens/vento/VentoControlScreen.h"

#include <iterator>

#include "LumoStrings.h"
#include "gui/images/ArtworkIds.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/FanCurveContainer.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ToggleSwitch.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/ScreenRows.h"
#include "screens/vento/VentoControlPage.h"

namespace screens {
namespace {

using namespace gui::widgets;
using namespace strings;

// The setup screens' theme: panels over a dark ground, white text, one accent.
constexpr uint32_t kVeil = 0xB3000000;  // the screen below shows through, dimmed to 30 %
// Colours are written alpha first: 0xFF here is opaque, while the veil's 0xB3 is 179 of 255, about
// 70 % cover.
constexpr uint32_t kButton = 0xFF26303A;
// A slightly lighter face, used alike for focus, for the pointer and for both together.
constexpr uint32_t kButtonLit = 0xFF2F3B47;
// Marks the title as well as the text of a focused or hovered button.
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
// For text that should stand back: the intro, and the switch's labels until focus or the pointer
// turns them to kText.
constexpr uint32_t kQuiet = 0xFFA9B1BA;
// Shared by the buttons, the switch and the "Fan off" label, so that a control and its caption
// grey out alike.
constexpr uint32_t kDisabledText = 0xFF727271;
// The line row takes this as its text colour, not as a background.
constexpr uint32_t kLine = 0xFF3A4756;

// Shortens the row of a push button. Parent and id are neighbours of the same type, so swapping
// them still compiles and would hang the button in the wrong place. The switch and the check box
// are written out in the table because their layout types differ.
constexpr LayoutRow Action(ItemCallback activate, int32_t parent, int32_t id, uint32_t key,
                           int32_t caption) {
  // The braces fill the row by position, so this order must follow the members of LayoutRow and
  // not the parameters above.
  return {activate, caption, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, parent, id, key};
}

// A parent's row stands before the rows of its children, and a backdrop before what lies on it,
// such as the track before the profile buttons; keep new rows in that order. The fan list and the
// curve area have no children here, since those are made per fan. The five profile buttons share
// one callback, which has to tell them apart by the item it gets. Their order on the bar is not
// that of the profile codes: Full Speed comes before Manual here, but after it in
// kVentoProfileKeys.
constexpr LayoutRow kRows[] = {
    Panel(0, NODE_VENTO_ROOT, KEY_VENTO_ROOT),
    Box(NODE_VENTO_ROOT, NODE_VENTO_VEIL, KEY_VENTO_VEIL),
    Box(NODE_VENTO_ROOT, NODE_VENTO_SHEET, KEY_VENTO_SHEET),
    Box(NODE_VENTO_ROOT, NODE_VENTO_FRAME, KEY_VENTO_FRAME),
    Box(NODE_VENTO_ROOT, NODE_VENTO_FRAME_INACTIVE, KEY_VENTO_FRAME_INACTIVE),
    Label(NODE_VENTO_ROOT, NODE_VENTO_TITLE, KEY_VENTO_TITLE, STR_VENTO_TITLE),
    Label(NODE_VENTO_ROOT, NODE_VENTO_INTRO, KEY_VENTO_INTRO, STR_VENTO_INTRO),
    // The fans, with the recalibration of all of them above.
    Panel(NODE_VENTO_ROOT, NODE_VENTO_LEFT_COLUMN, KEY_VENTO_LEFT_COLUMN),
    Action(OnOptimizeAll, NODE_VENTO_LEFT_COLUMN, NODE_VENTO_OPTIMIZE_ALL, KEY_VENTO_OPTIMIZE_ALL,
           STR_VENTO_OPTIMIZE_ALL),
    Row(LAYOUT_TYPE_LINE, NODE_VENTO_LEFT_COLUMN, NODE_VENTO_LINE, KEY_VENTO_LINE),
    Box(NODE_VENTO_ROOT, NODE_VENTO_SEPARATOR, KEY_VENTO_SEPARATOR),
    Row(LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, NODE_VENTO_LEFT_COLUMN, NODE_VENTO_FAN_LIST,
        KEY_VENTO_FAN_LIST),
    // The selected fan's type and curve.
    Panel(NODE_VENTO_ROOT, NODE_VENTO_TYPE_PANEL, KEY_VENTO_TYPE_PANEL),
    {OnControlTypeToggled, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_TOGGLE_SWITCH, NODE_VENTO_TYPE_PANEL,
     NODE_VENTO_TYPE_SWITCH, KEY_VENTO_TYPE_SWITCH},
    Panel(NODE_VENTO_ROOT, NODE_VENTO_CURVE_AREA, KEY_VENTO_CURVE_AREA),
    // The profiles and the ways to commit, undo or leave.
    Panel(NODE_VENTO_ROOT, NODE_VENTO_BOTTOM, KEY_VENTO_BOTTOM),
    Panel(NODE_VENTO_BOTTOM, NODE_VENTO_PROFILE_BAR, KEY_VENTO_PROFILE_BAR),
    Box(NODE_VENTO_PROFILE_BAR, NODE_VENTO_TRACK, KEY_VENTO_TRACK),
    Action(OnProfileButton, NODE_VENTO_PROFILE_BAR, NODE_VENTO_STANDARD, KEY_VENTO_STANDARD,
           STR_VENTO_STANDARD),
    Action(OnProfileButton, NODE_VENTO_PROFILE_BAR, NODE_VENTO_SILENT, KEY_VENTO_SILENT,
           STR_VENTO_SILENT),
    Action(OnProfileButton, NODE_VENTO_PROFILE_BAR, NODE_VENTO_TURBO, KEY_VENTO_TURBO,
           STR_VENTO_TURBO),
    Action(OnProfileButton, NODE_VENTO_PROFILE_BAR, NODE_VENTO_FULL_SPEED, KEY_VENTO_FULL_SPEED,
           STR_VENTO_FULL_SPEED),
    Action(OnProfileButton, NODE_VENTO_PROFILE_BAR, NODE_VENTO_MANUAL, KEY_VENTO_MANUAL,
           STR_VENTO_MANUAL),
    {OnFanOffToggled, 0, 0, LAYOUT_TYPE_CHECK_BOX, NODE_VENTO_PROFILE_BAR, NODE_VENTO_FAN_OFF,
     KEY_VENTO_FAN_OFF},
    Label(NODE_VENTO_PROFILE_BAR, NODE_VENTO_FAN_OFF_LABEL, KEY_VENTO_FAN_OFF_LABEL,
          STR_VENTO_FAN_OFF),
    Panel(NODE_VENTO_BOTTOM, NODE_VENTO_BUTTON_ROW, KEY_VENTO_BUTTON_ROW),
    Action(OnUndo, NODE_VENTO_BUTTON_ROW, NODE_VENTO_UNDO, KEY_VENTO_UNDO, STR_VENTO_UNDO),
    Action(OnApply, NODE_VENTO_BUTTON_ROW, NODE_VENTO_APPLY, KEY_VENTO_APPLY, STR_VENTO_APPLY),
    Action(OnExitFanPage, NODE_VENTO_BUTTON_ROW, NODE_VENTO_EXIT, KEY_VENTO_EXIT, STR_VENTO_EXIT),
};
// One row for each value of VENTO_NODE. A row added or lost stops the build here; a new one also
// needs a node id, a key, a block in kStyle and, if it is more than decoration, a case in
// VentoRowKind.
static_assert(std::size(kRows) == 29);

// Expands to four table entries without a trailing comma, so it fits only inside an initializer
// list. The place counts from the parent's corner: "Exit" at 476, 19 lies in the button row at 4,
// 85 of the bottom panel at 285, 555, which puts it at 765, 659 on the page.
#define PLACE(key, x, y, w, h)                                                   \
  AttrInt(key, ATTR_X, x), AttrInt(key, ATTR_Y, y), AttrInt(key, ATTR_WIDTH, w), \
      AttrInt(key, ATTR_HEIGHT, h)
// Sets the resting colour only; the colours for focus, pointer and disabled are separate
// attributes.
#define TEXT(key, size, colour) \
  AttrInt(key, ATTR_FONT_SIZE, size), AttrColor(key, ATTR_TEXT_COLOR, colour)
#define FILL(key, colour) AttrColor(key, ATTR_BACKGROUND_COLOR, colour)
// A picture takes two attributes, the package and the image's number in it. This fills the first
// slot; pictures for other states go to the same attributes plus an offset.
#define PICTURE(key, id) \
  AttrGuid(key, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID), AttrInt(key, ATTR_IMAGE_ID, id)
// A button of the page: white text on a button face, the accent on focus and under the
// pointer, grey when it cannot be used.
#define BUTTON_LOOK(key, size)                                                                \
  TEXT(key, size, kText), FILL(key, kButton), AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kAccent), \
      AttrColor(key, ATTR_HOVER_TEXT_COLOR, kAccent),                                         \
      AttrColor(key, ATTR_HOVER_FOCUS_TEXT_COLOR, kAccent),                                   \
      AttrColor(key, ATTR_FOCUS_BACKGROUND_COLOR, kButtonLit),                                \
      AttrColor(key, ATTR_HOVER_BACKGROUND_COLOR, kButtonLit),                                \
      AttrColor(key, ATTR_HOVER_FOCUS_BACKGROUND_COLOR, kButtonLit),                          \
      AttrColor(key, ATTR_DISABLED_TEXT_COLOR, kDisabledText)

// The entries of a key stand together and close with AttrEnd for that same key; kAttributeTableEnd
// closes the whole table. Many sizes depend on each other. In the left column the button, the line
// and the list end at 30, 45 and 45 + 287 = 332, the column's height. The sheet and the bottom
// panel both end at 704. The track runs from 39 to 380, about from the middle of the first profile
// button (40) to that of the last (378). The two graph frames share one place, so they cover each
// other exactly.
constexpr LayoutAttributeRow kStyle[] = {
    PLACE(KEY_VENTO_ROOT, 0, 0, 1024, 768),
    AttrEnd(KEY_VENTO_ROOT),
    PLACE(KEY_VENTO_VEIL, 0, 0, 1024, 768),
    FILL(KEY_VENTO_VEIL, kVeil),
    AttrEnd(KEY_VENTO_VEIL),
    PLACE(KEY_VENTO_SHEET, 0, 94, 1024, 610),
    PICTURE(KEY_VENTO_SHEET, gui::ART_VENTO_SHEET),
    AttrEnd(KEY_VENTO_SHEET),
    PLACE(KEY_VENTO_FRAME, 304, 233, 546, 289),
    PICTURE(KEY_VENTO_FRAME, gui::ART_VENTO_GRAPH_FRAME),
    AttrEnd(KEY_VENTO_FRAME),
    PLACE(KEY_VENTO_FRAME_INACTIVE, 304, 233, 546, 289),
    PICTURE(KEY_VENTO_FRAME_INACTIVE, gui::ART_VENTO_GRAPH_FRAME_INACTIVE),
    AttrEnd(KEY_VENTO_FRAME_INACTIVE),
    PLACE(KEY_VENTO_TITLE, 130, 100, 200, 26),
    TEXT(KEY_VENTO_TITLE, 18, kAccent),
    AttrEnd(KEY_VENTO_TITLE),
    PLACE(KEY_VENTO_INTRO, 130, 125, 761, 66),
    TEXT(KEY_VENTO_INTRO, 16, kQuiet),
    AttrEnd(KEY_VENTO_INTRO),
    PLACE(KEY_VENTO_LEFT_COLUMN, 133, 239, 128, 332),
    AttrEnd(KEY_VENTO_LEFT_COLUMN),
    PLACE(KEY_VENTO_OPTIMIZE_ALL, 0, 0, 128, 30),
    BUTTON_LOOK(KEY_VENTO_OPTIMIZE_ALL, 14),
    AttrEnd(KEY_VENTO_OPTIMIZE_ALL),
    PLACE(KEY_VENTO_LINE, 0, 35, 128, 10),
    AttrColor(KEY_VENTO_LINE, ATTR_TEXT_COLOR, kLine),
    AttrEnd(KEY_VENTO_LINE),
    PLACE(KEY_VENTO_SEPARATOR, 269, 230, 4, 390),
    PICTURE(KEY_VENTO_SEPARATOR, gui::ART_VENTO_SEPARATOR),
    AttrEnd(KEY_VENTO_SEPARATOR),
    PLACE(KEY_VENTO_FAN_LIST, 0, 45, 128, 287),
    AttrInt(KEY_VENTO_FAN_LIST, ATTR_WIDGET_PARAM_FIRST + 7, 6),
    AttrEnd(KEY_VENTO_FAN_LIST),
    PLACE(KEY_VENTO_TYPE_PANEL, 331, 197, 496, 37),
    AttrEnd(KEY_VENTO_TYPE_PANEL),
    PLACE(KEY_VENTO_TYPE_SWITCH, 303, 8, 188, 25),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_LABELS, 2),  // "PWM" and "DC"
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_NORMAL_ON_ID, gui::ART_VENTO_SWITCH_NORMAL_ON),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_NORMAL_OFF_ID, gui::ART_VENTO_SWITCH_NORMAL_OFF),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_FOCUSED_ON_ID, gui::ART_VENTO_SWITCH_FOCUSED_ON),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_FOCUSED_OFF_ID, gui::ART_VENTO_SWITCH_FOCUSED_OFF),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_DISABLED_ON_ID, gui::ART_VENTO_SWITCH_DISABLED_ON),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_DISABLED_OFF_ID, gui::ART_VENTO_SWITCH_DISABLED_OFF),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_HOVERED_ON_ID, gui::ART_VENTO_SWITCH_HOVERED_ON),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_HOVERED_OFF_ID, gui::ART_VENTO_SWITCH_HOVERED_OFF),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_HOVERED_FOCUSED_ON_ID,
            gui::ART_VENTO_SWITCH_HOVERED_FOCUSED_ON),
    AttrInt(KEY_VENTO_TYPE_SWITCH, ATTR_SWITCH_HOVERED_FOCUSED_OFF_ID,
            gui::ART_VENTO_SWITCH_HOVERED_FOCUSED_OFF),
    AttrColor(KEY_VENTO_TYPE_SWITCH, ATTR_TEXT_COLOR, kQuiet),
    AttrColor(KEY_VENTO_TYPE_SWITCH, ATTR_FOCUS_TEXT_COLOR, kText),
    AttrColor(KEY_VENTO_TYPE_SWITCH, ATTR_HOVER_TEXT_COLOR, kText),
    AttrColor(KEY_VENTO_TYPE_SWITCH, ATTR_HOVER_FOCUS_TEXT_COLOR, kText),
    AttrColor(KEY_VENTO_TYPE_SWITCH, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_VENTO_TYPE_SWITCH),
    PLACE(KEY_VENTO_CURVE_AREA, 325, 244, 515, 266),
    AttrEnd(KEY_VENTO_CURVE_AREA),
    PLACE(KEY_VENTO_BOTTOM, 285, 555, 739, 149),
    AttrEnd(KEY_VENTO_BOTTOM),
    PLACE(KEY_VENTO_PROFILE_BAR, 4, 4, 700, 85),
    AttrEnd(KEY_VENTO_PROFILE_BAR),
    PLACE(KEY_VENTO_TRACK, 39, 17, 341, 15),
    PICTURE(KEY_VENTO_TRACK, gui::ART_VENTO_SLIDER_TRACK),
    AttrEnd(KEY_VENTO_TRACK),
    PLACE(KEY_VENTO_STANDARD, 0, 11, 80, 47),
    BUTTON_LOOK(KEY_VENTO_STANDARD, 13),
    AttrEnd(KEY_VENTO_STANDARD),
    PLACE(KEY_VENTO_SILENT, 83, 11, 80, 47),
    BUTTON_LOOK(KEY_VENTO_SILENT, 13),
    AttrEnd(KEY_VENTO_SILENT),
    PLACE(KEY_VENTO_TURBO, 168, 11, 80, 47),
    BUTTON_LOOK(KEY_VENTO_TURBO, 13),
    AttrEnd(KEY_VENTO_TURBO),
    PLACE(KEY_VENTO_FULL_SPEED, 253, 11, 80, 47),
    BUTTON_LOOK(KEY_VENTO_FULL_SPEED, 13),
    AttrEnd(KEY_VENTO_FULL_SPEED),
    PLACE(KEY_VENTO_MANUAL, 338, 11, 80, 47),
    BUTTON_LOOK(KEY_VENTO_MANUAL, 13),
    AttrEnd(KEY_VENTO_MANUAL),
    PLACE(KEY_VENTO_FAN_OFF, 476, 36, 18, 18),
    AttrGuid(KEY_VENTO_FAN_OFF, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID),
    AttrInt(KEY_VENTO_FAN_OFF, ATTR_IMAGE_ID, gui::ART_CHECK_BOX_UNTICKED),
    AttrInt(KEY_VENTO_FAN_OFF, ATTR_IMAGE_ID + 1, gui::ART_CHECK_BOX_FOCUSED),
    AttrInt(KEY_VENTO_FAN_OFF, ATTR_IMAGE_ID + 3, gui::ART_CHECK_BOX_TICKED),
    AttrInt(KEY_VENTO_FAN_OFF, ATTR_IMAGE_ID + 4, gui::ART_CHECK_BOX_TICKED_HOVERED),
    AttrEnd(KEY_VENTO_FAN_OFF),
    PLACE(KEY_VENTO_FAN_OFF_LABEL, 504, 36, 190, 18),
    TEXT(KEY_VENTO_FAN_OFF_LABEL, 14, kText),
    AttrColor(KEY_VENTO_FAN_OFF_LABEL, ATTR_DISABLED_TEXT_COLOR, kDisabledText),
    AttrEnd(KEY_VENTO_FAN_OFF_LABEL),
    PLACE(KEY_VENTO_BUTTON_ROW, 4, 85, 711, 64),
    AttrEnd(KEY_VENTO_BUTTON_ROW),
    PLACE(KEY_VENTO_UNDO, 14, 19, 130, 35),
    BUTTON_LOOK(KEY_VENTO_UNDO, 15),
    AttrEnd(KEY_VENTO_UNDO),
    PLACE(KEY_VENTO_APPLY, 338, 19, 130, 35),
    BUTTON_LOOK(KEY_VENTO_APPLY, 15),
    AttrEnd(KEY_VENTO_APPLY),
    PLACE(KEY_VENTO_EXIT, 476, 19, 130, 35),
    BUTTON_LOOK(KEY_VENTO_EXIT, 15),
    AttrEnd(KEY_VENTO_EXIT),
    kAttributeTableEnd,
};

// One block serves any number of fans because their buttons share a key. It holds only what is
// equal for all; the width of 128 is that of the fan list.
constexpr LayoutAttributeRow kFanButtonStyle[] = {
    PLACE(KEY_VENTO_FAN_BUTTON, 0, 0, 128, 36),
    BUTTON_LOOK(KEY_VENTO_FAN_BUTTON, 14),
    AttrEnd(KEY_VENTO_FAN_BUTTON),
    kAttributeTableEnd,
};

// The points' places are the page's to fill in; the set's address too.
#define POINT(n)                                                                          \
  PLACE(VentoPointKey(n), 0, 0, 21, 21), PICTURE(VentoPointKey(n), gui::ART_VENTO_POINT), \
      AttrGuid(VentoPointKey(n), ATTR_IMAGE_DATA + 1, IMAGE_PACKAGE_GUID),                \
      AttrInt(VentoPointKey(n), ATTR_IMAGE_ID + 1, gui::ART_VENTO_POINT_FOCUSED),         \
      AttrGuid(VentoPointKey(n), ATTR_IMAGE_DATA + 3, IMAGE_PACKAGE_GUID),                \
      AttrInt(VentoPointKey(n), ATTR_IMAGE_ID + 3, gui::ART_VENTO_POINT_HOVERED),         \
      AttrEnd(VentoPointKey(n))

// The graph fills the curve area, so its size must change together with KEY_VENTO_CURVE_AREA. A
// point's picture is 21 pixels wide, so its middle pixel is at offset 10, equal to the margin:
// centred on the graph's corner, it begins at pixel 0 of the area. The number of POINT lines has
// to match kVentoCurvePoints.
constexpr LayoutAttributeRow kCurveStyle[] = {
    PLACE(KEY_VENTO_CURVE, 0, 0, 515, 266),
    AttrInt(KEY_VENTO_CURVE, ATTR_GRAPH_MARGIN_X, kVentoGraphMargin),
    AttrInt(KEY_VENTO_CURVE, ATTR_GRAPH_MARGIN_Y, kVentoGraphMargin),
    AttrInt(KEY_VENTO_CURVE, ATTR_FAN_CURVE_SET, 0),
    AttrEnd(KEY_VENTO_CURVE),
    POINT(0),
    POINT(1),
    POINT(2),
    POINT(3),
    POINT(4),
    kAttributeTableEnd,
};

#undef POINT
#undef BUTTON_LOOK
#undef PICTURE
#undef FILL
#undef TEXT
#undef PLACE

}  // namespace

// The spans view arrays that last as long as the program, so callers may keep them and have
// nothing to free.
std::span<const LayoutRow> VentoControlRows() { return kRows; }
// Covers the keys of the rows only; the keys of fan buttons and curves are found in the next two
// tables.
std::span<const LayoutAttributeRow> VentoControlStyle() { return kStyle; }
std::span<const LayoutAttributeRow> VentoFanButtonStyle() { return kFanButtonStyle; }
std::span<const LayoutAttributeRow> VentoCurveStyle() { return kCurveStyle; }

// The kind does not follow from the layout type, hence a list of its own.
uint32_t VentoRowKind(int32_t nodeId) {
  switch (nodeId) {
    case NODE_VENTO_ROOT:
      return ITEM_VENTO_ROOT;
    case NODE_VENTO_OPTIMIZE_ALL:
    // A check box by layout, yet handled as a button like its neighbours.
    case NODE_VENTO_FAN_OFF:
    case NODE_VENTO_UNDO:
    case NODE_VENTO_APPLY:
    case NODE_VENTO_EXIT:
    case NODE_VENTO_STANDARD:
    case NODE_VENTO_SILENT:
    case NODE_VENTO_TURBO:
    case NODE_VENTO_FULL_SPEED:
    case NODE_VENTO_MANUAL:
      return ITEM_BUTTON;
    // Has a kind of its own, unlike the check box.
    case NODE_VENTO_TYPE_SWITCH:
      return ITEM_VENTO_TYPE_SWITCH;
    case NODE_VENTO_TITLE:
    case NODE_VENTO_INTRO:
    case NODE_VENTO_FAN_OFF_LABEL:
      return ITEM_CAPTION;
    // Panels, pictures, the line, the fan list and the curve area, but also ids that are not in
    // the table: a control without a case ends here unnoticed.
    default:
      return ITEM_KIND_NONE;
  }
}

}  // namespace screens
