// The ids of the front end's own artwork in its image package (the board builds the package
// from resources/art with these numbers). Screens name these in their attribute rows.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace gui {

// The two front-page corner animations, 28 frames each; frame i of the lower-left one is id
// ART_CORNER_LOWER_LEFT + i, of the upper-right one ART_CORNER_UPPER_RIGHT + i.
inline constexpr uint16_t ART_CORNER_FRAMES = 28;
inline constexpr uint16_t ART_CORNER_LOWER_LEFT = 2385;
inline constexpr uint16_t ART_CORNER_UPPER_RIGHT = 2415;

// The switch, 60 x 28: an on and an off picture for each look.
inline constexpr uint16_t ART_SWITCH_NORMAL_ON = 2650;
inline constexpr uint16_t ART_SWITCH_NORMAL_OFF = 2651;
inline constexpr uint16_t ART_SWITCH_FOCUSED_ON = 2652;
inline constexpr uint16_t ART_SWITCH_FOCUSED_OFF = 2653;
inline constexpr uint16_t ART_SWITCH_DISABLED_ON = 2654;
inline constexpr uint16_t ART_SWITCH_DISABLED_OFF = 2655;
inline constexpr uint16_t ART_SWITCH_HOVERED_ON = 2656;
inline constexpr uint16_t ART_SWITCH_HOVERED_OFF = 2657;
inline constexpr uint16_t ART_SWITCH_HOVERED_FOCUSED_ON = 2658;
inline constexpr uint16_t ART_SWITCH_HOVERED_FOCUSED_OFF = 2659;

// The check box, 20 x 20. The focused picture is a ring with a see-through inside: it is
// also the focus mark over a ticked box.
inline constexpr uint16_t ART_CHECK_BOX_UNTICKED = 2580;
inline constexpr uint16_t ART_CHECK_BOX_FOCUSED = 2581;
inline constexpr uint16_t ART_CHECK_BOX_TICKED = 2582;
inline constexpr uint16_t ART_CHECK_BOX_TICKED_HOVERED = 2583;

// The tree rows' icons, 20 x 20: the expander closed and open, the row's action and the same
// under the pointer.
inline constexpr uint16_t ART_TREE_COLLAPSED = 2584;
inline constexpr uint16_t ART_TREE_EXPANDED = 2585;
inline constexpr uint16_t ART_TREE_ACTION = 2586;
inline constexpr uint16_t ART_TREE_ACTION_HOVERED = 2587;

// The Advanced Mode frame's pictures: the help line's mark (26 x 26), the bars' upright rule
// (3 x 24) and the Hardware Monitor's mark (18 x 18).
inline constexpr uint16_t ART_FRAME_HELP_MARK = 6;
inline constexpr uint16_t ART_FRAME_DIVIDER = 768;
inline constexpr uint16_t ART_FRAME_MONITOR_MARK = 769;
// The frame's other pictures, each on the design size of its place: the ground (1024 x 768) and
// the corner lines over it, a form page's ground (837 x 466), the small mark of the top left
// corner (67 x 14), the title band (360 x 19), a focused tab (120 x 29), a submenu row's arrow
// (15 x 25), the cells of live memory values (50 x 28, one per channel) and of a voltage
// (60 x 28), the band behind the shortcuts (828 x 30) and the FAQ note's picture (81 x 81).
inline constexpr uint16_t ART_FRAME_GROUND = 16384;
inline constexpr uint16_t ART_FRAME_CORNER_LINES = 1;
inline constexpr uint16_t ART_FRAME_PAGE_GROUND = 2;
inline constexpr uint16_t ART_FRAME_SMALL_MARK = 4;
inline constexpr uint16_t ART_FRAME_TITLE_BAND = 5;
inline constexpr uint16_t ART_FRAME_TAB = 11;
inline constexpr uint16_t ART_FRAME_SUBMENU_ARROW = 277;
// The submenu arrow of a greyed-out row, in the greyed prompt's colour (15 x 25).
inline constexpr uint16_t ART_FRAME_SUBMENU_ARROW_DISABLED = 279;
inline constexpr uint16_t ART_FRAME_VALUE_CELL_FIRST = 268;
inline constexpr uint16_t ART_FRAME_VOLTAGE_CELL = 272;
inline constexpr uint16_t ART_FRAME_SHORTCUT_BAND = 2563;
inline constexpr uint16_t ART_FAQ_NOTE = 2573;
// The arrow at the head of a sub-page, before the path that leads back.
inline constexpr uint16_t ART_FRAME_BACK_ARROW = 278;

// The option boxes' drop button, 20 x 20, plain and lit (focus or pointer): firmware-volume
// files of their own, named by these GUIDs.
inline constexpr EFI_GUID ART_DROP_BUTTON_FILE = {
    0x4D7A2C19, 0x8E36, 0x4B51, {0xA0, 0xF4, 0x27, 0xC9, 0x3E, 0x6B, 0x8D, 0x12}};
inline constexpr EFI_GUID ART_DROP_BUTTON_LIT_FILE = {
    0x9B3E5F20, 0x1C74, 0x4A8D, {0xB6, 0xE2, 0x53, 0xD0, 0x8F, 0x41, 0xA7, 0xC6}};

// The Vento Control page: the curve's points (21 x 21: resting, focused, under the pointer),
// the graph's frame lit and unlit (546 x 289), the profile slider's track (341 x 15), the
// upright separator (4 x 390), the page's sheet (1024 x 610) and the fan-type switch
// (188 x 25), an on and an off picture for each look.
inline constexpr uint16_t ART_VENTO_POINT = 2700;
inline constexpr uint16_t ART_VENTO_POINT_FOCUSED = 2701;
inline constexpr uint16_t ART_VENTO_POINT_HOVERED = 2702;
inline constexpr uint16_t ART_VENTO_GRAPH_FRAME = 2703;
inline constexpr uint16_t ART_VENTO_GRAPH_FRAME_INACTIVE = 2704;
inline constexpr uint16_t ART_VENTO_SLIDER_TRACK = 2705;
inline constexpr uint16_t ART_VENTO_SEPARATOR = 2706;
inline constexpr uint16_t ART_VENTO_SHEET = 2707;
inline constexpr uint16_t ART_VENTO_SWITCH_NORMAL_ON = 2708;
inline constexpr uint16_t ART_VENTO_SWITCH_NORMAL_OFF = 2709;
inline constexpr uint16_t ART_VENTO_SWITCH_FOCUSED_ON = 2710;
inline constexpr uint16_t ART_VENTO_SWITCH_FOCUSED_OFF = 2711;
inline constexpr uint16_t ART_VENTO_SWITCH_DISABLED_ON = 2712;
inline constexpr uint16_t ART_VENTO_SWITCH_DISABLED_OFF = 2713;
inline constexpr uint16_t ART_VENTO_SWITCH_HOVERED_ON = 2714;
inline constexpr uint16_t ART_VENTO_SWITCH_HOVERED_OFF = 2715;
inline constexpr uint16_t ART_VENTO_SWITCH_HOVERED_FOCUSED_ON = 2716;
inline constexpr uint16_t ART_VENTO_SWITCH_HOVERED_FOCUSED_OFF = 2717;
// The Setup Tree Map's pictures: the expand-all button (three looks for "expand all", three for
// "collapse all"), the tree's page buttons plain and lit, the help mark and the favourite's
// star plain and lit.
inline constexpr uint16_t ART_TREE_MAP_EXPAND_ALL = 522;    // to 524
inline constexpr uint16_t ART_TREE_MAP_COLLAPSE_ALL = 525;  // to 527
inline constexpr uint16_t ART_TREE_MAP_PAGE_UP = 528;
inline constexpr uint16_t ART_TREE_MAP_PAGE_UP_LIT = 529;
inline constexpr uint16_t ART_TREE_MAP_PAGE_DOWN = 530;
inline constexpr uint16_t ART_TREE_MAP_PAGE_DOWN_LIT = 531;
inline constexpr uint16_t ART_TREE_MAP_HELP = 532;
inline constexpr uint16_t ART_TREE_MAP_STAR = 533;
inline constexpr uint16_t ART_TREE_MAP_STAR_LIT = 534;

}  // namespace gui
