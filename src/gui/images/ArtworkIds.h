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
inline constexpr uint16_t ART_SWITCH_NORMAL_ON = 2570;
inline constexpr uint16_t ART_SWITCH_NORMAL_OFF = 2571;
inline constexpr uint16_t ART_SWITCH_FOCUSED_ON = 2572;
inline constexpr uint16_t ART_SWITCH_FOCUSED_OFF = 2573;
inline constexpr uint16_t ART_SWITCH_DISABLED_ON = 2574;
inline constexpr uint16_t ART_SWITCH_DISABLED_OFF = 2575;
inline constexpr uint16_t ART_SWITCH_HOVERED_ON = 2576;
inline constexpr uint16_t ART_SWITCH_HOVERED_OFF = 2577;
inline constexpr uint16_t ART_SWITCH_HOVERED_FOCUSED_ON = 2578;
inline constexpr uint16_t ART_SWITCH_HOVERED_FOCUSED_OFF = 2579;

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

// The option boxes' drop button, 20 x 20, plain and lit (focus or pointer): firmware-volume
// files of their own, named by these GUIDs.
inline constexpr EFI_GUID ART_DROP_BUTTON_FILE = {
    0x4D7A2C19, 0x8E36, 0x4B51, {0xA0, 0xF4, 0x27, 0xC9, 0x3E, 0x6B, 0x8D, 0x12}};
inline constexpr EFI_GUID ART_DROP_BUTTON_LIT_FILE = {
    0x9B3E5F20, 0x1C74, 0x4A8D, {0xB6, 0xE2, 0x53, 0xD0, 0x8F, 0x41, 0xA7, 0xC6}};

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
