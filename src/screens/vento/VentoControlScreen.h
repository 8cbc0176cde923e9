// The Vento Control page as tables: a sheet over the screen it was opened from, with the fan
// list at the left, the selected fan's curve graph in the middle with its fan-type switch above
// it, and the profile buttons, "Fan off", "Undo", "Apply" and "Exit (ESC)" below. The fan
// buttons and the curve graphs are made by code, one per fan, from the tables of their own.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/ItemKinds.h"
#include "screens/model/ScreenTable.h"

namespace screens {

enum VENTO_NODE : int32_t {
  NODE_VENTO_ROOT = 40960,
  NODE_VENTO_VEIL = 40961,
  NODE_VENTO_SHEET = 40962,
  NODE_VENTO_FRAME = 40963,
  NODE_VENTO_FRAME_INACTIVE = 40964,
  NODE_VENTO_LEFT_COLUMN = 40965,
  NODE_VENTO_FAN_LIST = 40966,
  NODE_VENTO_OPTIMIZE_ALL = 40967,
  NODE_VENTO_LINE = 40968,
  NODE_VENTO_SEPARATOR = 40970,
  NODE_VENTO_TYPE_PANEL = 40971,
  NODE_VENTO_TYPE_SWITCH = 40972,
  NODE_VENTO_CURVE_AREA = 40973,
  NODE_VENTO_BOTTOM = 40974,
  NODE_VENTO_PROFILE_BAR = 40975,
  NODE_VENTO_TRACK = 40976,
  NODE_VENTO_STANDARD = 40977,
  NODE_VENTO_SILENT = 40978,
  NODE_VENTO_TURBO = 40979,
  NODE_VENTO_FULL_SPEED = 40980,
  NODE_VENTO_MANUAL = 40981,
  NODE_VENTO_FAN_OFF = 40982,
  NODE_VENTO_FAN_OFF_LABEL = 40983,
  NODE_VENTO_BUTTON_ROW = 40984,
  NODE_VENTO_UNDO = 40985,
  NODE_VENTO_APPLY = 40986,
  NODE_VENTO_EXIT = 40988,
  NODE_VENTO_TITLE = 40989,
  NODE_VENTO_INTRO = 40990,
};

enum VENTO_KEY : uint32_t {
  KEY_VENTO_ROOT = 0xA800,
  KEY_VENTO_VEIL = 0xA801,
  KEY_VENTO_SHEET = 0xA802,
  KEY_VENTO_FRAME = 0xA803,
  KEY_VENTO_FRAME_INACTIVE = 0xA804,
  KEY_VENTO_LEFT_COLUMN = 0xA805,
  KEY_VENTO_FAN_LIST = 0xA806,
  KEY_VENTO_OPTIMIZE_ALL = 0xA807,
  KEY_VENTO_LINE = 0xA808,
  KEY_VENTO_FAN_BUTTON = 0xA809,  // every fan's button
  KEY_VENTO_SEPARATOR = 0xA80A,
  KEY_VENTO_TYPE_PANEL = 0xA80B,
  KEY_VENTO_TYPE_SWITCH = 0xA80C,
  KEY_VENTO_CURVE_AREA = 0xA80D,
  KEY_VENTO_BOTTOM = 0xA80E,
  KEY_VENTO_PROFILE_BAR = 0xA80F,
  KEY_VENTO_TRACK = 0xA810,
  KEY_VENTO_STANDARD = 0xA811,
  KEY_VENTO_SILENT = 0xA812,
  KEY_VENTO_TURBO = 0xA813,
  KEY_VENTO_FULL_SPEED = 0xA814,
  KEY_VENTO_MANUAL = 0xA815,
  KEY_VENTO_FAN_OFF = 0xA816,
  KEY_VENTO_FAN_OFF_LABEL = 0xA817,
  KEY_VENTO_BUTTON_ROW = 0xA818,
  KEY_VENTO_UNDO = 0xA819,
  KEY_VENTO_APPLY = 0xA848,
  KEY_VENTO_EXIT = 0xA84A,
  KEY_VENTO_TITLE = 0xA84B,
  KEY_VENTO_INTRO = 0xA84C,
  KEY_VENTO_CURVE = 0xE000,        // every fan's graph
  KEY_VENTO_FIRST_POINT = 0xE001,  // its points 0 to 4: 0xE001 to 0xE005
};

inline constexpr uint32_t kVentoCurvePoints = 5;
inline constexpr uint32_t VentoPointKey(uint32_t point) { return KEY_VENTO_FIRST_POINT + point; }

// The graph's margins around its 495 x 246 points, inside the 515 x 266 curve area.
inline constexpr int32_t kVentoGraphMargin = 10;

// The key of the button of each profile, by profile code (Standard, Silent, Turbo, Manual,
// Full Speed).
inline constexpr uint32_t kVentoProfileKeys[] = {
    KEY_VENTO_STANDARD, KEY_VENTO_SILENT, KEY_VENTO_TURBO, KEY_VENTO_MANUAL, KEY_VENTO_FULL_SPEED};

std::span<const LayoutRow> VentoControlRows();
std::span<const LayoutAttributeRow> VentoControlStyle();
// The fan buttons of the fan list.
std::span<const LayoutAttributeRow> VentoFanButtonStyle();
// One fan's graph and points; the page patches the points' places and the curve set into a
// copy before each fan's nodes take it.
std::span<const LayoutAttributeRow> VentoCurveStyle();
// The item kind of a row of the table.
uint32_t VentoRowKind(int32_t nodeId);

}  // namespace screens
