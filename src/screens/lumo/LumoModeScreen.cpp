/*
 * Holds the dashboard as constant data: a tree of layout rows that name a parent, a node id, a
 * style key, a caption and a callback, and style tables that give those keys their place and look.
 * The two halves meet only in the style key, so a widget needs a row in the tree and a box with
 * the same key. Small constexpr helpers shorten both tables, and `AppendBox` unfolds a compact
 * `Box` into the attribute rows that the widgets read. Fan rows and boot entries have no row in
 * the tree and get a style table of their own. The functions at the end hand out views of these
 * tables; nothing here changes at run time.
 */
#include "screens/lumo/LumoModeScreen.h"

#include <array>

#include "LumoStrings.h"
#include "gui/images/ArtworkIds.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/SensorGraph.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "screens/events/ItemEvents.h"
#include "screens/lumo/BootDeviceClass.h"
#include "screens/lumo/LumoMode.h"
#include "screens/vento/VentoControlPage.h"

namespace screens {
namespace {

using namespace gui::widgets;
namespace s = strings;

// The theme of the setup screens: a dark ground, panels a step lighter, one accent.
constexpr uint32_t kGround = 0xFF15181D;
constexpr uint32_t kBar = 0xFF1E2228;
constexpr uint32_t kPanel = 0xFF1A1E24;
constexpr uint32_t kButton = 0xFF26303A;
// Serves both the hovered and the focused surface of an `Action` button.
constexpr uint32_t kButtonHover = 0xFF2F3B47;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kQuiet = 0xFFA9B1BA;
// Means "not set" in a `Box`: `AppendBox` then writes no row for most colours, and the widget
// keeps what it has. A colour of value 0 therefore cannot be asked for through a `Box`.
constexpr uint32_t kNone = 0;
constexpr uint32_t kFaqNote = 0x80FFFFFF;

// Takes its arguments in reading order and puts them into the different member order of
// `LayoutRow`. The value type follows from the caption: a string id makes it `VALUE_TYPE_STRING`,
// while 0 leaves the type 0 as well, as for images, graphs and the two arrow buttons.
constexpr LayoutRow Row(int32_t layout, int32_t parent, int32_t id, uint32_t key,
                        int32_t caption = 0, ItemCallback activate = nullptr) {
  return {activate, caption, caption != 0 ? static_cast<int32_t>(VALUE_TYPE_STRING) : 0,
          layout,   parent,  id,
          key};
}
// A container without a caption or callback; its node id is what the rows below it give as their
// parent.
constexpr LayoutRow Panel(int32_t parent, int32_t id, uint32_t key) {
  return Row(LAYOUT_TYPE_PAGE_CONTAINER, parent, id, key);
}
constexpr LayoutRow Label(int32_t parent, int32_t id, uint32_t key, int32_t caption) {
  return Row(LAYOUT_TYPE_LABEL, parent, id, key, caption);
}
// For buttons with both a caption and a callback. The preset arrows have a picture instead of a
// caption, so they go through `Row` with caption 0.
constexpr LayoutRow Button(int32_t parent, int32_t id, uint32_t key, int32_t caption,
                           ItemCallback activate) {
  return Row(LAYOUT_TYPE_BUTTON, parent, id, key, caption, activate);
}

// Each DRAM and storage line is a grey label and a white value.
constexpr int32_t kDimmLabels[] = {s::STR_LUMO_DIMM_LABEL_1, s::STR_LUMO_DIMM_LABEL_2,
                                   s::STR_LUMO_DIMM_LABEL_3, s::STR_LUMO_DIMM_LABEL_4};
constexpr int32_t kDimmValues[] = {s::STR_LUMO_DIMM_VALUE_1, s::STR_LUMO_DIMM_VALUE_2,
                                   s::STR_LUMO_DIMM_VALUE_3, s::STR_LUMO_DIMM_VALUE_4};
constexpr int32_t kStorageLabels[] = {s::STR_LUMO_STORAGE_LABEL_1, s::STR_LUMO_STORAGE_LABEL_2,
                                      s::STR_LUMO_STORAGE_LABEL_3, s::STR_LUMO_STORAGE_LABEL_4,
                                      s::STR_LUMO_STORAGE_LABEL_5, s::STR_LUMO_STORAGE_LABEL_6,
                                      s::STR_LUMO_STORAGE_LABEL_7};
constexpr int32_t kStorageValues[] = {s::STR_LUMO_STORAGE_VALUE_1, s::STR_LUMO_STORAGE_VALUE_2,
                                      s::STR_LUMO_STORAGE_VALUE_3, s::STR_LUMO_STORAGE_VALUE_4,
                                      s::STR_LUMO_STORAGE_VALUE_5, s::STR_LUMO_STORAGE_VALUE_6,
                                      s::STR_LUMO_STORAGE_VALUE_7};

constexpr auto kFixedRows = std::to_array<LayoutRow>({
    Panel(0, NODE_LUMO_ROOT, KEY_LUMO_ROOT),
    // The ground, its overlay, the small mark of the top left corner and the title's plate.
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_LUMO_ROOT, NODE_LUMO_GROUND, KEY_LUMO_GROUND),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_LUMO_ROOT, NODE_LUMO_OVERLAY, KEY_LUMO_OVERLAY),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_LUMO_ROOT, NODE_LUMO_SMALL_MARK, KEY_LUMO_SMALL_MARK),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_LUMO_ROOT, NODE_LUMO_TITLE_ART, KEY_LUMO_TITLE_ART),
    // Top bar: the mode's name, the language and the clock.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_TOP_BAR, KEY_LUMO_TOP_BAR),
    Label(NODE_LUMO_TOP_BAR, NODE_LUMO_TITLE, KEY_LUMO_TITLE, s::STR_LUMO_MODE_TITLE),
    Button(NODE_LUMO_TOP_BAR, NODE_LUMO_LANGUAGE, KEY_LUMO_LANGUAGE, s::STR_LANGUAGE_NAME,
           OnLumoLanguageButton),
    Row(LAYOUT_TYPE_CLOCK, NODE_LUMO_TOP_BAR, NODE_LUMO_CLOCK, KEY_LUMO_CLOCK, 0, OnLumoClock),
    // Information.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_INFO_PANEL, KEY_LUMO_PANEL_INFO),
    Label(NODE_LUMO_INFO_PANEL, NODE_LUMO_INFO_TITLE, KEY_LUMO_PANEL_TITLE,
          s::STR_LUMO_INFORMATION),
    Label(NODE_LUMO_INFO_PANEL, NODE_LUMO_BOARD_LINE, KEY_LUMO_BOARD_LINE, s::STR_LUMO_BOARD_LINE),
    Label(NODE_LUMO_INFO_PANEL, NODE_LUMO_PROCESSOR, KEY_LUMO_PROCESSOR, s::STR_LUMO_PROCESSOR),
    Label(NODE_LUMO_INFO_PANEL, NODE_LUMO_SPEED, KEY_LUMO_SPEED, s::STR_LUMO_CPU_SPEED),
    Label(NODE_LUMO_INFO_PANEL, NODE_LUMO_MEMORY, KEY_LUMO_MEMORY, s::STR_LUMO_MEMORY),
    // CPU temperature with its history.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_TEMPERATURE_PANEL, KEY_LUMO_PANEL_TEMPERATURE),
    Label(NODE_LUMO_TEMPERATURE_PANEL, NODE_LUMO_TEMPERATURE_TITLE, KEY_LUMO_PANEL_TITLE,
          s::STR_LUMO_CPU_TEMPERATURE),
    Row(LAYOUT_TYPE_SENSOR_GRAPH, NODE_LUMO_TEMPERATURE_PANEL, NODE_LUMO_TEMPERATURE_GRAPH,
        KEY_LUMO_TEMPERATURE_GRAPH),
    Label(NODE_LUMO_TEMPERATURE_PANEL, NODE_LUMO_TEMPERATURE_VALUE, KEY_LUMO_TEMPERATURE_VALUE,
          s::STR_LUMO_CPU_TEMPERATURE_VALUE),
    // CPU voltage and board temperature.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_VOLTAGE_PANEL, KEY_LUMO_PANEL_VOLTAGE),
    Label(NODE_LUMO_VOLTAGE_PANEL, NODE_LUMO_VOLTAGE_TITLE, KEY_LUMO_SENSOR_CAPTION,
          s::STR_LUMO_CPU_VOLTAGE),
    Label(NODE_LUMO_VOLTAGE_PANEL, NODE_LUMO_VOLTAGE_VALUE, KEY_LUMO_VOLTAGE_VALUE,
          s::STR_LUMO_CPU_VOLTAGE_VALUE),
    Label(NODE_LUMO_VOLTAGE_PANEL, NODE_LUMO_BOARD_TEMPERATURE_TITLE,
          KEY_LUMO_BOARD_TEMPERATURE_CAPTION, s::STR_LUMO_BOARD_TEMPERATURE),
    Label(NODE_LUMO_VOLTAGE_PANEL, NODE_LUMO_BOARD_TEMPERATURE_VALUE,
          KEY_LUMO_BOARD_TEMPERATURE_VALUE, s::STR_LUMO_BOARD_TEMPERATURE_VALUE),
    // Memory.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_DRAM_PANEL, KEY_LUMO_PANEL_DRAM),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DRAM_TITLE, KEY_LUMO_PANEL_TITLE,
          s::STR_LUMO_DRAM_STATUS),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 0, LumoLineLabelKey(0), kDimmLabels[0]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 1, LumoLineValueKey(0), kDimmValues[0]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 2, LumoLineLabelKey(1), kDimmLabels[1]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 3, LumoLineValueKey(1), kDimmValues[1]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 4, LumoLineLabelKey(2), kDimmLabels[2]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 5, LumoLineValueKey(2), kDimmValues[2]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 6, LumoLineLabelKey(3), kDimmLabels[3]),
    Label(NODE_LUMO_DRAM_PANEL, NODE_LUMO_DIMM_FIRST + 7, LumoLineValueKey(3), kDimmValues[3]),
    // Memory profile.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_RAVO_PANEL, KEY_LUMO_PANEL_RAVO),
    Label(NODE_LUMO_RAVO_PANEL, NODE_LUMO_RAVO_TITLE, KEY_LUMO_PANEL_TITLE, s::STR_LUMO_RAVO),
    Row(LAYOUT_TYPE_COMBO_BOX, NODE_LUMO_RAVO_PANEL, NODE_LUMO_RAVO_COMBO, KEY_LUMO_RAVO_COMBO),
    Label(NODE_LUMO_RAVO_PANEL, NODE_LUMO_RAVO_VALUE, KEY_LUMO_RAVO_VALUE,
          s::STR_LUMO_PROFILE_VALUE),
    // Storage: the list is left out when `Setup` says so.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_STORAGE_PANEL, KEY_LUMO_PANEL_STORAGE),
    Label(NODE_LUMO_STORAGE_PANEL, NODE_LUMO_STORAGE_TITLE, KEY_LUMO_PANEL_TITLE,
          s::STR_LUMO_SATA_INFORMATION),
    Panel(NODE_LUMO_STORAGE_PANEL, NODE_LUMO_STORAGE_LIST, KEY_LUMO_STORAGE_LIST),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 0, LumoLineLabelKey(4),
          kStorageLabels[0]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 1, LumoLineValueKey(4),
          kStorageValues[0]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 2, LumoLineLabelKey(5),
          kStorageLabels[1]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 3, LumoLineValueKey(5),
          kStorageValues[1]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 4, LumoLineLabelKey(6),
          kStorageLabels[2]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 5, LumoLineValueKey(6),
          kStorageValues[2]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 6, LumoLineLabelKey(7),
          kStorageLabels[3]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 7, LumoLineValueKey(7),
          kStorageValues[3]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 8, LumoLineLabelKey(8),
          kStorageLabels[4]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 9, LumoLineValueKey(8),
          kStorageValues[4]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 10, LumoLineLabelKey(9),
          kStorageLabels[5]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 11, LumoLineValueKey(9),
          kStorageValues[5]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 12, LumoLineLabelKey(10),
          kStorageLabels[6]),
    Label(NODE_LUMO_STORAGE_LIST, NODE_LUMO_STORAGE_FIRST + 13, LumoLineValueKey(10),
          kStorageValues[6]),
    // Fans: one row per fan is made by code; the graph shows the CPU FAN's curve in force.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_FAN_PANEL, KEY_LUMO_PANEL_FAN),
    Label(NODE_LUMO_FAN_PANEL, NODE_LUMO_FAN_TITLE, KEY_LUMO_PANEL_TITLE, s::STR_LUMO_FAN_PROFILE),
    Panel(NODE_LUMO_FAN_PANEL, NODE_LUMO_FAN_LIST, KEY_LUMO_FAN_LIST),
    Label(NODE_LUMO_FAN_PANEL, NODE_LUMO_FAN_GRAPH_TITLE, KEY_LUMO_FAN_GRAPH_TITLE, s::STR_CPU_FAN),
    Row(LAYOUT_TYPE_SENSOR_GRAPH, NODE_LUMO_FAN_PANEL, NODE_LUMO_FAN_GRAPH, KEY_LUMO_FAN_GRAPH),
    Button(NODE_LUMO_FAN_PANEL, NODE_LUMO_VENTO, KEY_LUMO_VENTO, s::STR_LUMO_VENTO_CONTROL,
           OnLumoVentoButton),
    // Lumo System Tuning.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_TUNING_PANEL, KEY_LUMO_PANEL_TUNING),
    Label(NODE_LUMO_TUNING_PANEL, NODE_LUMO_TUNING_TITLE, KEY_LUMO_PANEL_TITLE, s::STR_LUMO_TUNING),
    Label(NODE_LUMO_TUNING_PANEL, NODE_LUMO_TUNING_HINT, KEY_LUMO_TUNING_HINT,
          s::STR_LUMO_TUNING_HINT),
    // The preset's gauge from energy saving over quiet to performance, its emblem inside.
    Label(NODE_LUMO_TUNING_PANEL, NODE_LUMO_TUNING_QUIET, KEY_LUMO_TUNING_QUIET,
          s::STR_LUMO_TUNING_QUIET),
    Row(LAYOUT_TYPE_FADE_IMAGE, NODE_LUMO_TUNING_PANEL, NODE_LUMO_GAUGE, KEY_LUMO_GAUGE, 0,
        OnTuningNext),
    Row(LAYOUT_TYPE_FADE_IMAGE, NODE_LUMO_TUNING_PANEL, NODE_LUMO_EMBLEM, KEY_LUMO_EMBLEM, 0,
        OnTuningNext),
    Label(NODE_LUMO_TUNING_PANEL, NODE_LUMO_TUNING_ENERGY_SAVING, KEY_LUMO_TUNING_ENERGY_SAVING,
          s::STR_LUMO_TUNING_ENERGY_SAVING),
    Label(NODE_LUMO_TUNING_PANEL, NODE_LUMO_TUNING_PERFORMANCE, KEY_LUMO_TUNING_PERFORMANCE,
          s::STR_LUMO_TUNING_PERFORMANCE),
    Row(LAYOUT_TYPE_BUTTON, NODE_LUMO_TUNING_PANEL, NODE_LUMO_PRESET_PREVIOUS,
        KEY_LUMO_PRESET_PREVIOUS, 0, OnTuningPrevious),
    Button(NODE_LUMO_TUNING_PANEL, NODE_LUMO_PRESET, KEY_LUMO_PRESET, s::STR_LUMO_PRESET_NORMAL,
           OnTuningNext),
    Row(LAYOUT_TYPE_BUTTON, NODE_LUMO_TUNING_PANEL, NODE_LUMO_PRESET_NEXT, KEY_LUMO_PRESET_NEXT, 0,
        OnTuningNext),
    // Boot priority: one entry per shown boot option, made by code.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_BOOT_PANEL, KEY_LUMO_PANEL_BOOT),
    Label(NODE_LUMO_BOOT_PANEL, NODE_LUMO_BOOT_TITLE, KEY_LUMO_PANEL_TITLE,
          s::STR_LUMO_BOOT_PRIORITY),
    Label(NODE_LUMO_BOOT_PANEL, NODE_LUMO_BOOT_HINT, KEY_LUMO_BOOT_HINT, s::STR_LUMO_BOOT_HINT),
    Button(NODE_LUMO_BOOT_PANEL, NODE_LUMO_SWITCH_ALL, KEY_LUMO_SWITCH_ALL, s::STR_LUMO_SWITCH_ALL,
           OnSwitchAll),
    Row(LAYOUT_TYPE_VERTICAL_DRAG_LIST_CONTAINER, NODE_LUMO_BOOT_PANEL, NODE_LUMO_BOOT_LIST,
        KEY_LUMO_BOOT_LIST),
    Button(NODE_LUMO_ROOT, NODE_LUMO_BOOT_MENU, KEY_LUMO_BOOT_MENU, s::STR_LUMO_BOOT_MENU_BUTTON,
           OnLumoBootMenuButton),
    // The ways out.
    Panel(NODE_LUMO_ROOT, NODE_LUMO_BOTTOM_BAR, KEY_LUMO_BOTTOM_BAR),
    Button(NODE_LUMO_BOTTOM_BAR, NODE_LUMO_FAQ, KEY_LUMO_FAQ, s::STR_FRAME_FAQ, OnLumoFaqButton),
    Button(NODE_LUMO_BOTTOM_BAR, NODE_LUMO_DEFAULT, KEY_LUMO_DEFAULT, s::STR_LUMO_DEFAULT_BUTTON,
           OnLumoDefaultButton),
    Button(NODE_LUMO_BOTTOM_BAR, NODE_LUMO_SAVE_EXIT, KEY_LUMO_SAVE_EXIT,
           s::STR_LUMO_SAVE_EXIT_BUTTON, OnLumoSaveExitButton),
    Button(NODE_LUMO_BOTTOM_BAR, NODE_LUMO_ADVANCED, KEY_LUMO_ADVANCED, s::STR_LUMO_ADVANCED_BUTTON,
           OnLumoAdvancedButton),
    // Over the bars: the corners' running lights, and the FAQ note.
    Row(LAYOUT_TYPE_ANIMATED_IMAGE, NODE_LUMO_ROOT, NODE_LUMO_CORNER_LOWER, KEY_LUMO_CORNER_LOWER),
    Row(LAYOUT_TYPE_ANIMATED_IMAGE, NODE_LUMO_ROOT, NODE_LUMO_CORNER_UPPER, KEY_LUMO_CORNER_UPPER),
    Panel(NODE_LUMO_ROOT, NODE_LUMO_FAQ_NOTE, KEY_LUMO_FAQ_NOTE),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_LUMO_FAQ_NOTE, NODE_LUMO_FAQ_PICTURE, KEY_LUMO_FAQ_PICTURE),
    Label(NODE_LUMO_FAQ_NOTE, NODE_LUMO_FAQ_TEXT, KEY_LUMO_FAQ_TEXT, s::STR_FRAME_FAQ_TEXT),
});

// One styled box: its place and size, then its look.
struct Box {
  // Must equal the key of the rows it styles; rows that share a key share this whole box.
  uint32_t key;
  // Measured from the parent's corner, not the screen's: the bottom bar starts at 708, so its
  // buttons at y 14 appear at 722. Rows that their container places leave x and y at 0.
  int32_t x, y, width, height;
  // 0 writes no font size, as for containers, pictures and the arrow buttons.
  int32_t fontSize = 0;
  uint32_t text = kNone;
  uint32_t background = kNone;
  // Also the text colour while hovered and focused at once, and, with `reportHover`, while merely
  // hovered.
  uint32_t focusText = kNone;
  uint32_t focusBackground = kNone;
  // Used for hovered alone and for hovered with focus; `focusBackground` covers focus without the
  // pointer.
  uint32_t hoverBackground = kNone;
  // An id in the image package; 0 means no picture.
  int32_t imageId = 0;
  // Also sets a horizontal padding of 12. Not to be combined with `textOption`, since both write
  // `ATTR_TEXT_OPTION` and the box would carry that attribute twice.
  int32_t alignStart = 0;    // 1: text from the left
  // -1 rather than 0 means "not a drag list", because 0 is a usable spacing.
  int32_t listSpacing = -1;  // drag lists: a column with this space between its entries
  int32_t iconId = 0;        // buttons: an icon left of the text in every state
  int32_t textOption = -1;   // labels: 0 from the left, 2 to the right (-1: as the widget has it)
  // Needs `focusText` to be set, because the hover text colour is taken from it without a check
  // for `kNone`.
  bool reportHover = false;  // buttons that tell their owner when the pointer comes and goes
};

// The 0 and `kNone` before the background fill the font size and text colour, which come first in
// `Box`. These helpers rely on the member order, so a new member belongs at the end of the struct
// or must be added to them too.
constexpr Box Container(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h,
                        uint32_t background = kNone) {
  return {key, x, y, w, h, 0, kNone, background};
}
constexpr Box Text(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t size,
                   uint32_t colour) {
  return {key, x, y, w, h, size, colour};
}
// The usual button: focus and hover share one lighter surface, and the focus turns the text to the
// accent. A `size` of 0 with an `image` makes a picture button without a font size, as the preset
// arrows are.
constexpr Box Action(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t size,
                     int32_t image = 0) {
  return {key, x, y, w, h, size, kText, kButton, kAccent, kButtonHover, kButtonHover, image};
}

// Works on its own copy of the box, so it can wrap a `Text` call inside the table. Option 1 is
// used for the caption above the middle of the gauge, 0 and 2 for those at its two ends.
constexpr Box Aligned(Box box, int32_t option) {
  box.textOption = option;
  return box;
}
constexpr Box Picture(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t image) {
  return {key, x, y, w, h, 0, kNone, kNone, kNone, kNone, kNone, image};
}
// A text button of a bar: the accent on hover and focus, no surface of its own.
constexpr Box BarButton(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h) {
  Box box{key, x, y, w, h, 14, kText};
  // Set together with `reportHover`: `AppendBox` uses this colour for the hovered text as well,
  // which is how the button shows the pointer without a surface.
  box.focusText = kAccent;
  box.reportHover = true;
  return box;
}

// A panel's button that tells its owner when the pointer comes and goes (for its tooltip).
constexpr Box HoverAction(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t fontSize) {
  Box box = Action(key, x, y, w, h, fontSize);
  box.reportHover = true;
  return box;
}

// Starts from `Action` and clears its two lighter surfaces. x and y stay 0 because the drag list
// places its entries. The width of 266 equals the list's own width, so both change together; with
// a height of 40 and the list's spacing of 8, entries follow each other every 48.
constexpr Box BootEntry(uint32_t key, int32_t icon) {
  Box box = Action(key, 0, 0, 266, 40, 14);
  // One surface in every state: the accent text marks the focus, the hand the pointer.
  box.hoverBackground = kNone;
  box.focusBackground = kNone;
  box.alignStart = 1;
  box.iconId = icon;
  return box;
}

// The boot menu button under the boot priority list: its icon left of the text.
constexpr Box BootMenuButton() {
  // Has the look of a boot entry but a fixed place, so a change to the entries' style has to be
  // repeated here if the two are to match.
  Box box = Action(KEY_LUMO_BOOT_MENU, 726, 642, 282, 56, 15);
  box.hoverBackground = kNone;
  box.focusBackground = kNone;
  box.alignStart = 1;
  box.iconId = IMAGE_BOOT_MENU;
  return box;
}

// The step from one line to the next; the lines themselves are 20 high, which leaves 2 between
// them.
constexpr int32_t kLineHeight = 22;
// The first line's y within its panel, below the title that ends at 8 + 24 = 32.
constexpr int32_t kLineTop = 38;

// Places are worked out by hand on a 1024 by 768 screen with gaps of 10 between panels and a
// margin of 16 at the sides. Resizing one panel means moving its neighbours: the DRAM panel ends
// at 218 + 134 = 352, the profile panel runs from 362 to 442, and the storage panel beside them
// also ends at 218 + 224 = 442. The right column spans 726 to 1008. Titles appear once because the
// panels share their key. The DRAM and storage lines are missing here on purpose: `kStyle` adds
// them from `LineLabel` and `LineValue`.
constexpr auto kBoxes = std::to_array<Box>({
    Container(KEY_LUMO_ROOT, 0, 0, 1024, 768, kGround),
    Picture(KEY_LUMO_GROUND, 0, 0, 1024, 768, gui::ART_FRAME_GROUND),
    Picture(KEY_LUMO_OVERLAY, 0, 0, 1024, 768, IMAGE_LUMO_OVERLAY),
    Picture(KEY_LUMO_SMALL_MARK, 19, 15, 67, 14, gui::ART_FRAME_SMALL_MARK),
    Picture(KEY_LUMO_TITLE_ART, 96, 12, 300, 40, IMAGE_LUMO_TITLE),
    // The band is the overlay's: the bar itself only holds its rows.
    Container(KEY_LUMO_TOP_BAR, 0, 0, 1024, 64),
    Text(KEY_LUMO_TITLE, 110, 17, 290, 30, 22, kAccent),
    BarButton(KEY_LUMO_LANGUAGE, 520, 20, 110, 26),
    Text(KEY_LUMO_CLOCK, 800, 22, 200, 34, 16, kText),
    // Left column, first row: 16 + 340 | 10 | 170 | 10 | 170.
    Container(KEY_LUMO_PANEL_INFO, 16, 76, 340, 132, kPanel),
    Text(KEY_LUMO_PANEL_TITLE, 14, 8, 300, 24, 16, kAccent),
    Text(KEY_LUMO_BOARD_LINE, 14, 36, 320, 20, 14, kText),
    Text(KEY_LUMO_PROCESSOR, 14, 58, 320, 34, 12, kText),
    Text(KEY_LUMO_SPEED, 14, 92, 320, 18, 13, kQuiet),
    Text(KEY_LUMO_MEMORY, 14, 110, 320, 18, 13, kQuiet),
    Container(KEY_LUMO_PANEL_TEMPERATURE, 366, 76, 170, 132, kPanel),
    Container(KEY_LUMO_TEMPERATURE_GRAPH, 12, 36, 146, 60),
    Text(KEY_LUMO_TEMPERATURE_VALUE, 14, 100, 146, 26, 20, kText),
    Container(KEY_LUMO_PANEL_VOLTAGE, 546, 76, 170, 132, kPanel),
    // The captions' size keeps "Motherboard Temperature" on its one line of the panel.
    Text(KEY_LUMO_SENSOR_CAPTION, 14, 10, 154, 18, 11, kQuiet),
    Text(KEY_LUMO_VOLTAGE_VALUE, 14, 30, 150, 28, 20, kText),
    Text(KEY_LUMO_BOARD_TEMPERATURE_CAPTION, 14, 70, 154, 18, 11, kQuiet),
    Text(KEY_LUMO_BOARD_TEMPERATURE_VALUE, 14, 90, 150, 28, 20, kText),
    // Second row: memory and its profile beside the storage ports.
    Container(KEY_LUMO_PANEL_DRAM, 16, 218, 340, 134, kPanel),
    Container(KEY_LUMO_PANEL_RAVO, 16, 362, 340, 80, kPanel),
    Action(KEY_LUMO_RAVO_COMBO, 14, 38, 110, 28, 14),
    Text(KEY_LUMO_RAVO_VALUE, 134, 42, 200, 36, 12, kText),
    Container(KEY_LUMO_PANEL_STORAGE, 366, 218, 350, 224, kPanel),
    Container(KEY_LUMO_STORAGE_LIST, 0, 0, 350, 224),
    // Third row: the fans.
    Container(KEY_LUMO_PANEL_FAN, 16, 452, 700, 246, kPanel),
    Container(KEY_LUMO_FAN_LIST, 14, 40, 180, 200),
    Text(KEY_LUMO_FAN_GRAPH_TITLE, 210, 12, 200, 18, 13, kQuiet),
    Container(KEY_LUMO_FAN_GRAPH, 210, 40, 470, 190, 0xFF111419),
    HoverAction(KEY_LUMO_VENTO, 540, 6, 140, 26, 13),
    // Right column.
    Container(KEY_LUMO_PANEL_TUNING, 726, 76, 282, 300, kPanel),
    Text(KEY_LUMO_TUNING_HINT, 14, 32, 254, 64, 12, kQuiet),
    Aligned(Text(KEY_LUMO_TUNING_QUIET, 91, 96, 100, 16, 11, kQuiet), 1),
    Picture(KEY_LUMO_GAUGE, 41, 112, 200, 110, IMAGE_PRESET_GAUGE_FIRST + 1),
    Picture(KEY_LUMO_EMBLEM, 117, 158, 48, 48, IMAGE_PRESET_EMBLEM_FIRST + 1),
    Aligned(Text(KEY_LUMO_TUNING_ENERGY_SAVING, 14, 222, 130, 16, 11, kQuiet), 0),
    Aligned(Text(KEY_LUMO_TUNING_PERFORMANCE, 138, 222, 130, 16, 11, kQuiet), 2),
    Action(KEY_LUMO_PRESET_PREVIOUS, 14, 244, 36, 44, 0, IMAGE_ARROW_PREVIOUS),
    Action(KEY_LUMO_PRESET, 58, 244, 166, 44, 14),
    Action(KEY_LUMO_PRESET_NEXT, 232, 244, 36, 44, 0, IMAGE_ARROW_NEXT),
    Container(KEY_LUMO_PANEL_BOOT, 726, kBootPanelWithTuning.panelY, 282,
              kBootPanelWithTuning.panelHeight, kPanel),
    Action(KEY_LUMO_SWITCH_ALL, 168, 36, 100, 26, 11),
    Text(KEY_LUMO_BOOT_HINT, 14, 34, 148, 34, 11, kQuiet),
    {KEY_LUMO_BOOT_LIST, 8, 72, 266, kBootPanelWithTuning.listHeight, 0, kNone, kNone, kNone, kNone,
     kNone, 0, 0, 8},
    BootMenuButton(),
    Container(KEY_LUMO_BOTTOM_BAR, 0, 708, 1024, 60, kBar),
    BarButton(KEY_LUMO_FAQ, 16, 14, 190, 32),
    // Sized for the longest of their translations, which otherwise reach the buttons' edges.
    Action(KEY_LUMO_DEFAULT, 414, 14, 190, 32, 13),
    Action(KEY_LUMO_SAVE_EXIT, 614, 14, 190, 32, 13),
    Action(KEY_LUMO_ADVANCED, 814, 14, 194, 32, 13),
    Picture(KEY_LUMO_CORNER_LOWER, 0, 688, 370, 80, gui::ART_CORNER_LOWER_LEFT),
    Picture(KEY_LUMO_CORNER_UPPER, 654, 0, 370, 80, gui::ART_CORNER_UPPER_RIGHT),
    Container(KEY_LUMO_FAQ_NOTE, 16, 600, 300, 100, kFaqNote),
    Picture(KEY_LUMO_FAQ_PICTURE, 10, 10, 81, 81, IMAGE_FAQ_NOTE),
    Text(KEY_LUMO_FAQ_TEXT, 101, 10, 190, 80, 12, 0xFF000000),
});

// The lines of the DRAM (0 to 3) and storage (4 to 10) panels.
constexpr Box LineLabel(uint32_t line) {
  const int32_t row = static_cast<int32_t>(line < kLumoDimmLines ? line : line - kLumoDimmLines);
  return Text(LumoLineLabelKey(line), 14, kLineTop + kLineHeight * row,
              line < kLumoDimmLines ? 72 : 96, 20, 13, kQuiet);
}
constexpr Box LineValue(uint32_t line) {
  // The same row as in `LineLabel`, so that a value stays level with its label; the two formulas
  // have to change together.
  const int32_t row = static_cast<int32_t>(line < kLumoDimmLines ? line : line - kLumoDimmLines);
  // A module's name and speed take most of the DRAM panel: its values start closer to their
  // short labels than the storage ports' do.
  const bool dimm = line < kLumoDimmLines;
  // The width gives back what the closer start gains: DRAM values end at 88 + 246 = 334 in a panel
  // of 340, storage values at 108 + 236 = 344 in one of 350.
  return Text(LumoLineValueKey(line), dimm ? 88 : 108, kLineTop + kLineHeight * row,
              dimm ? 246 : 236, 20, 13, kText);
}

// Room reckoned per box, not a limit that is checked for each one. A boot entry is among the
// largest with 22 rows: 4 for the place, 5 for font and colours, 10 for the icon, 2 for the
// alignment and the end row. A plain container takes 5, so smaller boxes leave spare room for
// larger ones.
constexpr size_t kAttributesPerBox = 24;
// Counts lines of both panels; each needs two boxes, a label and a value.
constexpr size_t kLines = kLumoDimmLines + kLumoStorageLines;

// Writes the rows of one box from index `n` on and returns the next free index, which the caller
// must store, since `n` is a copy. Members at their "not set" value write nothing, so the number
// of rows varies from box to box. There is no bounds check, but both tables are built at compile
// time, where a write past the array stops the build.
template <size_t N>
constexpr size_t AppendBox(std::array<LayoutAttributeRow, N>& out, size_t n, const Box& box) {
  out[n++] = AttrInt(box.key, ATTR_X, box.x);
  out[n++] = AttrInt(box.key, ATTR_Y, box.y);
  out[n++] = AttrInt(box.key, ATTR_WIDTH, box.width);
  out[n++] = AttrInt(box.key, ATTR_HEIGHT, box.height);
  if (box.fontSize != 0) out[n++] = AttrInt(box.key, ATTR_FONT_SIZE, box.fontSize);
  if (box.text != kNone) out[n++] = AttrColor(box.key, ATTR_TEXT_COLOR, box.text);
  if (box.background != kNone) out[n++] = AttrColor(box.key, ATTR_BACKGROUND_COLOR, box.background);
  // Hovered with focus is a state of its own, so the colour is written for it too; otherwise the
  // accent would not be set while the pointer rests on the focused button.
  if (box.focusText != kNone) {
    out[n++] = AttrColor(box.key, ATTR_FOCUS_TEXT_COLOR, box.focusText);
    out[n++] = AttrColor(box.key, ATTR_HOVER_FOCUS_TEXT_COLOR, box.focusText);
  }
  if (box.focusBackground != kNone)
    out[n++] = AttrColor(box.key, ATTR_FOCUS_BACKGROUND_COLOR, box.focusBackground);
  if (box.hoverBackground != kNone) {
    out[n++] = AttrColor(box.key, ATTR_HOVER_BACKGROUND_COLOR, box.hoverBackground);
    out[n++] = AttrColor(box.key, ATTR_HOVER_FOCUS_BACKGROUND_COLOR, box.hoverBackground);
  }
  // A picture takes two rows, the package it is in and its id there.
  if (box.imageId != 0) {
    out[n++] = AttrGuid(box.key, ATTR_IMAGE_DATA, IMAGE_PACKAGE_GUID);
    out[n++] = AttrInt(box.key, ATTR_IMAGE_ID, box.imageId);
  }
  if (box.iconId != 0) {
    // A button has an icon per state, so the same one goes into three slots, two rows each. With
    // fewer slots the other states would get no icon from this table.
    for (uint32_t slot = 0; slot < 3; ++slot) {  // normal, focused, hovered
      out[n++] = AttrGuid(box.key, ATTR_STATE_ICON_DATA_FIRST + slot, IMAGE_PACKAGE_GUID);
      out[n++] = AttrInt(box.key, ATTR_STATE_ICON_ID_FIRST + slot, box.iconId);
    }
    out[n++] = AttrInt(box.key, ATTR_ICON_SIZE, 24);
    out[n++] = AttrInt(box.key, ATTR_ICON_LAYOUT, ICON_LAYOUT_LEFT);
    // The text's own box takes the entry's colour, so the entry reads as one surface.
    out[n++] = AttrColor(box.key, ATTR_LABEL_BACKGROUND_COLOR, box.background);
    // Written without a check for `kNone`, so a box with an icon should have a background, as the
    // boot entries and the boot menu button do.
    out[n++] = AttrColor(box.key, ATTR_FOCUS_LABEL_BACKGROUND_COLOR, box.background);
  }
  if (box.listSpacing >= 0) {
    // The list's settings travel in numbered widget parameters: the first selects the column form,
    // the one at offset 7 carries the space between entries.
    out[n++] = AttrInt(box.key, ATTR_WIDGET_PARAM_FIRST, DRAG_LIST_COLUMN);
    out[n++] = AttrInt(box.key, ATTR_WIDGET_PARAM_FIRST + 7, box.listSpacing);
  }
  if (box.alignStart != 0) {
    out[n++] = AttrInt(box.key, ATTR_TEXT_OPTION, 0);
    out[n++] = AttrInt(box.key, ATTR_PADDING_X, 12);
  }
  if (box.textOption >= 0) out[n++] = AttrInt(box.key, ATTR_TEXT_OPTION, box.textOption);
  if (box.reportHover) {
    out[n++] = AttrColor(box.key, ATTR_HOVER_TEXT_COLOR, box.focusText);
    out[n++] = AttrInt(box.key, ATTR_REPORT_HOVER, 1);
  }
  // Closes the rows of this key and counts towards `kAttributesPerBox`. It differs from
  // `kAttributeTableEnd`, which closes the whole table.
  out[n++] = AttrEnd(box.key);
  return n;
}

// Built by a lambda that runs at compile time, so the table costs nothing at start-up and a table
// too small for its boxes does not compile.
constexpr auto kStyle = [] {
  // The generous size leaves unused rows after the last box; the + 1 keeps a place for the end row
  // even if the boxes took all their room.
  std::array<LayoutAttributeRow, (std::size(kBoxes) + 2 * kLines) * kAttributesPerBox + 1> out{};
  size_t n = 0;
  for (const Box& box : kBoxes) n = AppendBox(out, n, box);
  // Adds two boxes for each of the 4 + 7 lines, under the keys that the tree's DRAM and storage
  // rows use.
  for (uint32_t line = 0; line < kLines; ++line) {
    n = AppendBox(out, n, LineLabel(line));
    n = AppendBox(out, n, LineValue(line));
  }
  // Goes right behind the last row written, not at the end of the array, so the table's end is
  // found by this row and not by the array's size.
  out[n] = kAttributeTableEnd;
  return out;
}();

// Fan rows and boot entries, placed by their containers.
constexpr auto kRowBoxes = std::to_array<Box>({
    Container(KEY_LUMO_FAN_ROW, 0, 0, 180, 52),
    {KEY_LUMO_FAN_ICON, 0, 6, 36, 36, 0, kNone, kNone, kNone, kNone, kNone, IMAGE_FAN_STILL},
    Text(KEY_LUMO_FAN_NAME, 46, 4, 130, 18, 13, kQuiet),
    Text(KEY_LUMO_FAN_SPEED, 46, 22, 130, 24, 17, kText),
    BootEntry(KEY_LUMO_BOOT_ENTRY_FLOPPY, IMAGE_BOOT_FLOPPY),
    BootEntry(KEY_LUMO_BOOT_ENTRY_DISK, IMAGE_BOOT_DISK),
    BootEntry(KEY_LUMO_BOOT_ENTRY_OPTICAL, IMAGE_BOOT_OPTICAL),
    BootEntry(KEY_LUMO_BOOT_ENTRY_USB, IMAGE_BOOT_USB),
});

// Built like `kStyle`, but for rows that code creates: their number depends on the fans and boot
// options found. One box serves any number of rows with its key, and a new kind of boot entry
// needs its box in `kRowBoxes` to have a look.
constexpr auto kRowStyle = [] {
  std::array<LayoutAttributeRow, std::size(kRowBoxes) * kAttributesPerBox + 1> out{};
  size_t n = 0;
  for (const Box& box : kRowBoxes) n = AppendBox(out, n, box);
  out[n] = kAttributeTableEnd;
  return out;
}();

}  // namespace

// The view points at a constant with static storage, so it stays valid for as long as the program
// runs.
std::span<const LayoutRow> LumoModeRows() { return kFixedRows; }

// Picks the style, and with it the icon, of a boot entry. A further device class needs a case
// here, a key and a `BootEntry` in `kRowBoxes`.
uint32_t LumoBootEntryKey(uint16_t deviceClass) {
  switch (deviceClass) {
    case BOOT_CLASS_FLOPPY:
      return KEY_LUMO_BOOT_ENTRY_FLOPPY;
    case BOOT_CLASS_OPTICAL:
      return KEY_LUMO_BOOT_ENTRY_OPTICAL;
    case BOOT_CLASS_USB:
      return KEY_LUMO_BOOT_ENTRY_USB;
    // Disks and any class not named above: an unknown device still gets an entry with a complete
    // style, shown with the disk icon.
    default:
      return KEY_LUMO_BOOT_ENTRY_DISK;
  }
}
// The view spans the whole array, unused rows included, so its size is not the number of rows in
// use; `kAttributeTableEnd` marks where they stop.
std::span<const LayoutAttributeRow> LumoModeStyle() { return kStyle; }
// Kept apart from `LumoModeStyle`, whose keys it does not repeat; whoever builds fan rows or boot
// entries needs this table for them.
std::span<const LayoutAttributeRow> LumoRowStyle() { return kRowStyle; }

}  // namespace screens
