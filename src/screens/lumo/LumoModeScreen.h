// Lumo Mode's screen as tables: the one-screen dashboard of the board's state, drawn for the
// 1024 x 768 design. The left column holds the machine (information, temperatures, memory,
// storage, fans), the right column what the user changes (tuning preset, boot priority), the
// bottom bar the ways out.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/ItemKinds.h"
#include "screens/model/ScreenTable.h"

namespace screens {

enum LUMO_NODE : int32_t {
  NODE_LUMO_ROOT = 0xB000,
  NODE_LUMO_GROUND = 0xB002,
  NODE_LUMO_OVERLAY = 0xB003,
  NODE_LUMO_SMALL_MARK = 0xB004,
  NODE_LUMO_TITLE_ART = 0xB005,
  NODE_LUMO_CORNER_LOWER = 0xB006,
  NODE_LUMO_CORNER_UPPER = 0xB007,
  NODE_LUMO_TOP_BAR = 0xB008,
  NODE_LUMO_TITLE = 0xB009,
  NODE_LUMO_CLOCK = 0xB00A,
  NODE_LUMO_LANGUAGE = 0xB012,
  NODE_LUMO_SUBTITLE = 0xB00B,
  NODE_LUMO_INFO_PANEL = 0xB01B,
  NODE_LUMO_INFO_TITLE = 0xB01C,
  NODE_LUMO_BOARD_LINE = 0xB01D,
  NODE_LUMO_PROCESSOR = 0xB01E,
  NODE_LUMO_SPEED = 0xB01F,
  NODE_LUMO_MEMORY = 0xB020,
  NODE_LUMO_TEMPERATURE_PANEL = 0xB021,
  NODE_LUMO_TEMPERATURE_TITLE = 0xB022,
  NODE_LUMO_TEMPERATURE_GRAPH = 0xB023,
  NODE_LUMO_TEMPERATURE_VALUE = 0xB024,
  NODE_LUMO_VOLTAGE_PANEL = 0xB025,
  NODE_LUMO_VOLTAGE_TITLE = 0xB026,
  NODE_LUMO_VOLTAGE_VALUE = 0xB027,
  NODE_LUMO_BOARD_TEMPERATURE_TITLE = 0xB028,
  NODE_LUMO_BOARD_TEMPERATURE_VALUE = 0xB029,
  NODE_LUMO_DRAM_PANEL = 0xB02C,
  NODE_LUMO_DRAM_TITLE = 0xB02D,
  NODE_LUMO_DIMM_FIRST = 0xB02E,  // label and value of each slot: 0xB02E to 0xB035
  NODE_LUMO_RAVO_PANEL = 0xB037,
  NODE_LUMO_RAVO_TITLE = 0xB038,
  NODE_LUMO_RAVO_COMBO = 0xB039,
  NODE_LUMO_RAVO_VALUE = 0xB03A,
  NODE_LUMO_STORAGE_PANEL = 0xB03B,
  NODE_LUMO_STORAGE_LIST = 0xB03C,
  NODE_LUMO_STORAGE_TITLE = 0xB03D,
  NODE_LUMO_STORAGE_FIRST = 0xB03E,  // label and value of each port: 0xB03E to 0xB04B
  NODE_LUMO_FAN_PANEL = 0xB04D,
  NODE_LUMO_FAN_TITLE = 0xB04E,
  NODE_LUMO_FAN_LIST = 0xB04F,
  NODE_LUMO_FAN_GRAPH_TITLE = 0xB055,
  NODE_LUMO_FAN_GRAPH = 0xB057,
  NODE_LUMO_VENTO = 0xB058,
  NODE_LUMO_TUNING_PANEL = 0xB05C,
  NODE_LUMO_TUNING_TITLE = 0xB05D,
  NODE_LUMO_TUNING_HINT = 0xB05E,
  NODE_LUMO_GAUGE = 0xB05F,
  NODE_LUMO_TUNING_QUIET = 0xB060,
  NODE_LUMO_TUNING_PERFORMANCE = 0xB061,
  NODE_LUMO_TUNING_ENERGY_SAVING = 0xB062,
  NODE_LUMO_EMBLEM = 0xB063,
  NODE_LUMO_PRESET = 0xB06D,
  NODE_LUMO_PRESET_PREVIOUS = 0xB06E,
  NODE_LUMO_PRESET_NEXT = 0xB06F,
  NODE_LUMO_BOOT_PANEL = 0xB070,
  NODE_LUMO_BOOT_TITLE = 0xB071,
  NODE_LUMO_BOOT_HINT = 0xB072,
  NODE_LUMO_SWITCH_ALL = 0xB073,
  NODE_LUMO_BOOT_LIST = 0xB074,
  NODE_LUMO_BOOT_MENU = 0xB077,
  NODE_LUMO_BOTTOM_BAR = 0xB078,
  NODE_LUMO_DEFAULT = 0xB07A,
  NODE_LUMO_SAVE_EXIT = 0xB07B,
  NODE_LUMO_ADVANCED = 0xB07C,
  NODE_LUMO_FAQ = 0xB07D,
  // The FAQ note over the bottom bar, shown while the pointer rests on "Search on FAQ".
  NODE_LUMO_FAQ_NOTE = 0xB07E,
  NODE_LUMO_FAQ_PICTURE = 0xB081,
  NODE_LUMO_FAQ_TEXT = 0xB082,
};

enum LUMO_KEY : uint32_t {
  KEY_LUMO_ROOT = 0xB800,
  KEY_LUMO_GROUND = 0xB802,
  KEY_LUMO_OVERLAY = 0xB803,
  KEY_LUMO_SMALL_MARK = 0xB804,
  KEY_LUMO_TITLE_ART = 0xB805,
  KEY_LUMO_CORNER_LOWER = 0xB806,
  KEY_LUMO_CORNER_UPPER = 0xB807,
  KEY_LUMO_TOP_BAR = 0xB808,
  KEY_LUMO_TITLE = 0xB809,
  KEY_LUMO_CLOCK = 0xB80A,
  KEY_LUMO_LANGUAGE = 0xB812,
  KEY_LUMO_SUBTITLE = 0xB80B,
  KEY_LUMO_PANEL_INFO = 0xB81B,
  KEY_LUMO_PANEL_TITLE = 0xB81C,
  KEY_LUMO_BOARD_LINE = 0xB81D,
  KEY_LUMO_PROCESSOR = 0xB81E,
  KEY_LUMO_SPEED = 0xB81F,
  KEY_LUMO_MEMORY = 0xB820,
  KEY_LUMO_PANEL_TEMPERATURE = 0xB821,
  KEY_LUMO_TEMPERATURE_GRAPH = 0xB823,
  KEY_LUMO_TEMPERATURE_VALUE = 0xB824,
  KEY_LUMO_PANEL_VOLTAGE = 0xB825,
  KEY_LUMO_SENSOR_CAPTION = 0xB826,
  KEY_LUMO_VOLTAGE_VALUE = 0xB827,
  KEY_LUMO_BOARD_TEMPERATURE_CAPTION = 0xB828,
  KEY_LUMO_BOARD_TEMPERATURE_VALUE = 0xB829,
  KEY_LUMO_PANEL_DRAM = 0xB82C,
  KEY_LUMO_PANEL_RAVO = 0xB837,
  KEY_LUMO_RAVO_COMBO = 0xB83A,
  KEY_LUMO_RAVO_VALUE = 0xB83B,
  KEY_LUMO_PANEL_STORAGE = 0xB83C,
  KEY_LUMO_STORAGE_LIST = 0xB83D,
  KEY_LUMO_PANEL_FAN = 0xB84A,
  KEY_LUMO_FAN_LIST = 0xB84C,
  KEY_LUMO_FAN_ROW = 0xB84D,
  KEY_LUMO_FAN_ICON = 0xB84E,
  KEY_LUMO_FAN_NAME = 0xB84F,
  KEY_LUMO_FAN_SPEED = 0xB850,
  KEY_LUMO_FAN_GRAPH_TITLE = 0xB851,
  KEY_LUMO_FAN_GRAPH = 0xB853,
  KEY_LUMO_VENTO = 0xB858,
  KEY_LUMO_GAUGE = 0xB85B,
  KEY_LUMO_PANEL_TUNING = 0xB85C,
  KEY_LUMO_TUNING_HINT = 0xB85E,
  KEY_LUMO_EMBLEM = 0xB85F,
  KEY_LUMO_TUNING_QUIET = 0xB860,
  KEY_LUMO_TUNING_PERFORMANCE = 0xB861,
  KEY_LUMO_TUNING_ENERGY_SAVING = 0xB862,
  KEY_LUMO_PRESET = 0xB869,
  KEY_LUMO_PRESET_PREVIOUS = 0xB86A,
  KEY_LUMO_PRESET_NEXT = 0xB86B,
  KEY_LUMO_PANEL_BOOT = 0xB86C,
  KEY_LUMO_BOOT_HINT = 0xB86D,
  KEY_LUMO_SWITCH_ALL = 0xB86F,
  KEY_LUMO_BOOT_LIST = 0xB870,
  KEY_LUMO_BOOT_MENU = 0xB877,
  // Boot priority entries, by the class of their device.
  KEY_LUMO_BOOT_ENTRY_FLOPPY = 0xB87D,
  KEY_LUMO_BOOT_ENTRY_DISK = 0xB87E,
  KEY_LUMO_BOOT_ENTRY_OPTICAL = 0xB87F,
  KEY_LUMO_BOOT_ENTRY_USB = 0xB881,
  KEY_LUMO_BOTTOM_BAR = 0xB878,
  KEY_LUMO_DEFAULT = 0xB87A,
  KEY_LUMO_SAVE_EXIT = 0xB87B,
  KEY_LUMO_ADVANCED = 0xB87C,
  KEY_LUMO_FAQ = 0xB88B,
  KEY_LUMO_FAQ_NOTE = 0xB88C,
  KEY_LUMO_FAQ_PICTURE = 0xB88E,
  KEY_LUMO_FAQ_TEXT = 0xB88F,
};

// Lines of the DRAM and storage panels: line i has a label key and the value key after it (DIMM
// slots 0 to 3, then storage ports 0 to 6 from line 4).
inline constexpr uint32_t kLumoLineKeys = 0xB900;
inline constexpr uint32_t LumoLineLabelKey(uint32_t line) { return kLumoLineKeys + 2 * line; }
inline constexpr uint32_t LumoLineValueKey(uint32_t line) { return LumoLineLabelKey(line) + 1; }
inline constexpr uint32_t kLumoDimmLines = 4;
inline constexpr uint32_t kLumoStorageLines = 7;

// Pictures of the front end's image package that the dashboard shows.
enum LUMO_IMAGE : uint16_t {
  IMAGE_FAN_STILL = 1837,
  IMAGE_FAN_BLADES = 1836,
  IMAGE_ARROW_PREVIOUS = 1804,
  IMAGE_ARROW_NEXT = 1805,
  IMAGE_BOOT_FLOPPY = 1806,
  IMAGE_BOOT_DISK = 1807,
  IMAGE_BOOT_OPTICAL = 1808,
  IMAGE_BOOT_USB = 1809,
  // The tuning panel's pictures of each preset, by preset: the gauge and the emblem in it.
  IMAGE_PRESET_GAUGE_FIRST = 1796,
  IMAGE_PRESET_EMBLEM_FIRST = 1800,
  IMAGE_FAQ_NOTE = 2588,
  // The ground's overlay (the top band and its rule) and the plate behind the title.
  IMAGE_LUMO_OVERLAY = 1792,
  IMAGE_LUMO_TITLE = 1827,
  IMAGE_BOOT_MENU = 2594,
};

// The style key of a boot priority entry for its device class.
uint32_t LumoBootEntryKey(uint16_t deviceClass);

std::span<const LayoutRow> LumoModeRows();
std::span<const LayoutAttributeRow> LumoModeStyle();
// The rows the dashboard makes by code: fan rows and boot priority entries.
std::span<const LayoutAttributeRow> LumoRowStyle();

// The two layouts of the right column: the tuning panel above the boot priority list, or the
// list alone over the column's height; the boot menu button stays below them.
struct BootPanelLayout {
  int32_t panelY, panelHeight, listHeight;
  bool tuningShown;
};
inline constexpr BootPanelLayout kBootPanelWithTuning = {386, 246, 166, true};
inline constexpr BootPanelLayout kBootPanelAlone = {76, 556, 476, false};

// Preset buttons' colours, by preset.
inline constexpr uint32_t kPresetColours[] = {0xFF6CE55A, 0xFFFFFFFF, 0xFFFF0037, 0xFF1CECFE};
inline constexpr uint32_t kLumoWarningColour = 0xFFFF5A4E;
inline constexpr uint32_t kLumoLabelColour = 0xFF8E98A3;
inline constexpr uint32_t kLumoValueColour = 0xFFFFFFFF;

}  // namespace screens
