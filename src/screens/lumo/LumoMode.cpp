/*
 * Builds, fills and runs a dashboard screen with board data, sensors, fans, boot order, memory
 * profile and tuning preset. BuildLumoMode makes the node tree and connects its handlers;
 * ShowLumoMode then loads current values into it and displays it, and OnLumoRefresh updates it a
 * little at a time while it is in front. The functions share one LumoState per binding, whose node
 * pointers lead into the tree under `root`. A dragged boot order and a picked preset wait there
 * until the user leaves or presses save, while a memory profile is applied at once.
 * InstallLumoMode hands the entry points to the code that switches between the modes.
 */
#include "screens/lumo/LumoMode.h"

#include <algorithm>
#include <cstring>

#include "LumoStrings.h"
#include "engine/boot/BootOptions.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/services/PlatformHooks.h"
#include "engine/support/HiiString.h"
#include "features/board/SetupBuffers.h"
#include "features/boardinfo/BoardInfo.h"
#include "features/boardinfo/BoardProtocols.h"
#include "features/fans/FanControl.h"
#include "features/overclock/TunerMode.h"
#include "forms/cache/VariableCache.h"
#include "gui/elements/Element.h"
#include "gui/images/ArtworkIds.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/AnimatedImage.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/FadeImage.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/SensorGraph.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "gui/widgets/Widget.h"
#include "gui/widgets/WidgetImage.h"
#include "platform/PerBinding.h"
#include "platform/Trace.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/advanced/ModeScreens.h"
#include "screens/events/ItemEvents.h"
#include "screens/glue/HotKeys.h"
#include "screens/lumo/BootDeviceClass.h"
#include "screens/lumo/LumoModeScreen.h"
#include "screens/lumo/ModeSwitch.h"
#include "screens/model/AttributeList.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/vento/VentoControlPage.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;
namespace boardinfo = features::boardinfo;
namespace fans = features::fans;
namespace overclock = features::overclock;

// Bit 3 of a boot option's attributes, value 8, is LOAD_OPTION_HIDDEN in the UEFI specification.
// Such an option gets no row but keeps its place in the order.
constexpr uint16_t kHiddenBootOption = 1u << 3;
// A boot order place with this number names no option. BuildBootPriorityList passes over it, and a
// drag leaves it where it is.
constexpr uint16_t kUnusedBootSlot = 0xFFFF;
// The temperature history: one sample a round of the sensors, the top of the graph at 100
// degrees.
constexpr uint16_t kTemperatureGraphTop = 100;
// The limit itself counts as fast: 999 rpm takes the ten-frame turn, 1000 rpm the six-frame one.
constexpr uint32_t kSlowFanRpm = 1000;
constexpr uint8_t kSixFramesATurn = 0;
constexpr uint8_t kTenFramesATurn = 1;

// Indexed by the preset's number. The gauge and emblem images are counted from their first id in
// the same order, so a new preset needs its text and both pictures at the same position.
constexpr uint16_t kPresetTexts[] = {
    strings::STR_LUMO_PRESET_POWER_SAVING, strings::STR_LUMO_PRESET_NORMAL,
    strings::STR_LUMO_PRESET_OPTIMAL, strings::STR_LUMO_PRESET_CUSTOMIZED};
// Lies outside kPresetTexts, so the same value serves as "no pick by the user" in chosenPreset and
// "nothing shown yet" in shownPreset; a test against the table's size rejects it.
constexpr uint8_t kPresetNotChosen = 255;

// A dashboard sensor: the board text it shows and the string it goes into.
struct LumoSensorRow {
  uint32_t textItem;
  uint16_t valueString;
};
// The row number carries meaning. Rows below fans::kFanCount are also fan numbers, used for
// fanSpeeds and for the fan rows' value strings, so the fans must stay first and in the order of
// the fan table.
constexpr LumoSensorRow kSensorRows[] = {
    {boardinfo::TEXT_CPU_FAN, strings::STR_LUMO_CPU_FAN_SPEED},
    {boardinfo::TEXT_CHASSIS_FAN, strings::STR_LUMO_CHA1_FAN_SPEED},
    {boardinfo::TEXT_CPU_VOLTAGE, strings::STR_LUMO_CPU_VOLTAGE_VALUE},
    {boardinfo::TEXT_BOARD_TEMPERATURE, strings::STR_LUMO_BOARD_TEMPERATURE_VALUE},
    {boardinfo::TEXT_CPU_TEMPERATURE, strings::STR_LUMO_CPU_TEMPERATURE_VALUE},
};
// The fans, the voltage and the board temperature are read one a refresh, in turn; the CPU
// temperature, its history and the fans' icons follow once a round.
constexpr size_t kSensorsReadInTurn = 4;
constexpr size_t kCpuTemperatureRow = 4;
// Keeps the CPU temperature out of the turn, so that it is read once at the end of a round, and
// keeps its row inside the table.
static_assert(kSensorsReadInTurn <= kCpuTemperatureRow &&
              kCpuTemperatureRow < std::size(kSensorRows));
// Runs parallel to kSensorRows, one key a row. The two fan rows have the same key, so a key alone
// does not identify a fan's label.
constexpr uint32_t kSensorValueKeys[] = {KEY_LUMO_FAN_SPEED, KEY_LUMO_FAN_SPEED,
                                         KEY_LUMO_VOLTAGE_VALUE, KEY_LUMO_BOARD_TEMPERATURE_VALUE,
                                         KEY_LUMO_TEMPERATURE_VALUE};

// The node pointers are borrowed from the tree under `root` and may be null when the layout has no
// such node, so their users check them. The picture and corner pointers are looked up again at
// every show, because they point at widgets and not at nodes.
struct LumoState {
  PageNode* root = nullptr;
  PageNode* bootList = nullptr;
  PageNode* fanList = nullptr;
  PageNode* preset = nullptr;
  // Tells ShowLumoMode that boot rows from an earlier show exist and must be freed before new ones
  // are added.
  bool shownBefore = false;
  bool shown = false;
  // The user's pick, not yet written to the setup. While it is kPresetNotChosen the stored preset
  // is what the screen shows.
  uint8_t chosenPreset = kPresetNotChosen;
  // The count that came with the last successful read of the stored preset; the arrows use it to
  // know where to wrap.
  uint8_t presetCount = overclock::kTunerModeCount;
  // The preset on screen now. It lags behind chosenPreset until the pictures have been set, which
  // is how the change-over knows the old picture.
  uint8_t shownPreset = kPresetNotChosen;
  std::vector<uint16_t> newBootOrder;  // empty: nothing dragged since the last copy
  // Last raw reading by fan number. A reading that is not present leaves the old speed, and zero
  // means the icon stands still.
  uint32_t fanSpeeds[fans::kFanCount] = {};
  // The row the next refresh reads, from 0 to kSensorsReadInTurn - 1.
  size_t sensorCursor = 0;
  bool bootListAlone = false;
  // The memory profile choice: the options the modules offer and the one shown.
  std::vector<std::u16string> profileTexts;
  // A mask of the profiles offered, bit 0 and bit 1 at most.
  uint8_t profiles = boardinfo::MEMORY_PROFILES_NONE;
  // Kept in 64 bits because ProfileIndexText hands out its raw bytes as the option's value.
  uint64_t profileIndex = 0;
  // The tuning panel's two pictures of the preset, and the corners' running lights.
  CFadeImage* gauge = nullptr;
  CFadeImage* emblem = nullptr;
  CAnimatedImage* lowerCorner = nullptr;
  CAnimatedImage* upperCorner = nullptr;
  PageNode* faqNote = nullptr;
};
platform::PerBinding<LumoState> gLumo;

// Chooses the item kind for a layout row while the tree is built. The kind decides which
// registered text function serves the node, so a row that needs computed text must be listed here;
// an id not listed becomes a plain caption.
uint32_t RowKind(int32_t nodeId) {
  switch (nodeId) {
    case NODE_LUMO_ROOT:
      return ITEM_LUMO_ROOT;
    case NODE_LUMO_TEMPERATURE_GRAPH:
      return ITEM_SENSOR_VIEW;
    case NODE_LUMO_BOOT_LIST:
      return ITEM_DRAG_LIST;
    // The preset's text is the chosen preset's name; its arrows step through the presets.
    case NODE_LUMO_PRESET:
      return ITEM_LUMO_PRESET;
    case NODE_LUMO_PRESET_PREVIOUS:
    case NODE_LUMO_PRESET_NEXT:
      return ITEM_STEP_BUTTON;
    case NODE_LUMO_RAVO_COMBO:
      return ITEM_OPTION_PICK;
    case NODE_LUMO_SWITCH_ALL:
    case NODE_LUMO_BOOT_MENU:
    case NODE_LUMO_SAVE_EXIT:
    case NODE_LUMO_ADVANCED:
    case NODE_LUMO_DEFAULT:
    case NODE_LUMO_CLOCK:
    case NODE_LUMO_GAUGE:
    case NODE_LUMO_EMBLEM:
      return ITEM_BUTTON;
    // These three get a `notify` handler in BuildLumoMode, which the plain buttons above do not.
    case NODE_LUMO_LANGUAGE:
    case NODE_LUMO_VENTO:
    case NODE_LUMO_FAQ:
      return ITEM_HOVER_BUTTON;
    case NODE_LUMO_CORNER_LOWER:
    case NODE_LUMO_CORNER_UPPER:
    case NODE_LUMO_FAQ_NOTE:
    case NODE_LUMO_FAQ_PICTURE:
      return ITEM_KIND_NONE;
    default:
      return ITEM_CAPTION;
  }
}

// The copy supplies the terminating zero that c_str() promises and a string_view does not.
void SetString(uint16_t id, std::u16string_view text) {
  std::u16string copy(text);
  SetStringAllLanguagesText(OwnHiiHandle(), id, copy.c_str());
}

// A board text goes into two strings: the grey label and the value in its colour.
uint32_t ValueColour(boardinfo::BOARD_TEXT_COLOUR colour) {
  switch (colour) {
    case boardinfo::BOARD_COLOUR_WARNING:
      return kLumoWarningColour;
    case boardinfo::BOARD_COLOUR_LABEL:
      return kLumoLabelColour;
    default:
      return kLumoValueColour;
  }
}

// Does nothing when the colour is already set, so a steady sensor does not cause a repaint at
// every refresh. Only the normal state's colour changes; ShowTuningPreset sets the focused ones
// itself.
void ColourNode(PageNode* node, uint32_t colour) {
  if (node == nullptr || node->widget == nullptr) return;
  if (node->widget->textColors[VISUAL_NORMAL] == colour) return;
  node->widget->textColors[VISUAL_NORMAL] = colour;
  if (gui::CElement* element = NodeElement(node)) element->MarkDirty();
}

// Splits a board text and stores its parts; a labelId of 0 means the line has no label string.
// Before the tree exists the strings are still set and only the colouring is left out, which is
// what BuildLumoMode relies on when it fills the strings first.
void SetBoardLine(uint16_t labelId, uint16_t valueId, std::u16string_view text, uint32_t key) {
  const boardinfo::BoardTextParts parts = boardinfo::SplitBoardText(text);
  if (labelId != 0) SetString(labelId, parts.label);
  SetString(valueId, parts.value);
  if (gLumo->root != nullptr)
    ColourNode(FindNodeByKey(gLumo->root, key), ValueColour(parts.valueColour));
}

// Runs once before the tree is built, so that its strings have contents, and again at every show,
// when the value labels can be coloured too. A text that is not present leaves its string as it
// was.
void FillBoardStrings() {
  using namespace strings;
  const auto text = [](uint32_t item) { return boardinfo::GetBoardInfoText(item); };
  if (auto board = text(boardinfo::TEXT_BOARD_LINE); board.present)
    SetString(STR_LUMO_BOARD_LINE, board.text);
  if (auto cpu = text(boardinfo::TEXT_PROCESSOR); cpu.present)
    SetString(STR_LUMO_PROCESSOR, cpu.text);
  if (auto speed = text(boardinfo::TEXT_CORE_CLOCK); speed.present)
    SetString(STR_LUMO_CPU_SPEED, u"Speed: " + speed.text);
  if (auto memory = text(boardinfo::TEXT_MEMORY); memory.present)
    SetString(STR_LUMO_MEMORY, u"Memory: " + memory.text);
  constexpr uint16_t dimmLabels[] = {STR_LUMO_DIMM_LABEL_1, STR_LUMO_DIMM_LABEL_2,
                                     STR_LUMO_DIMM_LABEL_3, STR_LUMO_DIMM_LABEL_4};
  constexpr uint16_t dimmValues[] = {STR_LUMO_DIMM_VALUE_1, STR_LUMO_DIMM_VALUE_2,
                                     STR_LUMO_DIMM_VALUE_3, STR_LUMO_DIMM_VALUE_4};
  // Bounded by the board's slot count and by the four strings there are: a board with two slots
  // fills two lines, one with eight fills four.
  for (uint32_t slot = 0; slot < boardinfo::gBoardInfoServices.dimmSlotCount && slot < 4; ++slot)
    SetBoardLine(dimmLabels[slot], dimmValues[slot], boardinfo::GetDimmSlotText(slot),
                 LumoLineValueKey(slot));
  constexpr uint16_t storageLabels[] = {STR_LUMO_STORAGE_LABEL_1, STR_LUMO_STORAGE_LABEL_2,
                                        STR_LUMO_STORAGE_LABEL_3, STR_LUMO_STORAGE_LABEL_4,
                                        STR_LUMO_STORAGE_LABEL_5, STR_LUMO_STORAGE_LABEL_6,
                                        STR_LUMO_STORAGE_LABEL_7};
  constexpr uint16_t storageValues[] = {STR_LUMO_STORAGE_VALUE_1, STR_LUMO_STORAGE_VALUE_2,
                                        STR_LUMO_STORAGE_VALUE_3, STR_LUMO_STORAGE_VALUE_4,
                                        STR_LUMO_STORAGE_VALUE_5, STR_LUMO_STORAGE_VALUE_6,
                                        STR_LUMO_STORAGE_VALUE_7};
  for (uint32_t port = 0; port < kLumoStorageLines; ++port)
    SetBoardLine(storageLabels[port], storageValues[port], boardinfo::GetStorageEntry(port),
                 LumoLineValueKey(kLumoDimmLines + port));
}

// Puts one reading into its string and, if the tree exists, recolours and refreshes the label that
// shows it. A reading that is not present changes nothing, so the last value stays on screen.
void ShowSensor(size_t row, const boardinfo::BoardText& text) {
  LumoState& lumo = gLumo.Get();
  if (!text.present) return;
  // UpdateFanIcons works from this number later and does not read the sensor itself.
  if (row < fans::kFanCount) lumo.fanSpeeds[row] = static_cast<uint32_t>(text.raw);
  const boardinfo::BoardTextParts parts = boardinfo::SplitBoardText(text.text);
  SetString(kSensorRows[row].valueString, parts.value);
  if (lumo.root == nullptr) return;
  // Fan rows share their keys: the row's own value label is found by its string.
  ForEachNode(lumo.root, [&](PageNode* node) {
    if (node->itemKey != kSensorValueKeys[row] || node->item == nullptr) return;
    const LayoutItemData* data = node->item->Layout();
    if (data != nullptr && data->value == kSensorRows[row].valueString) {
      ColourNode(node, ValueColour(parts.valueColour));
      node->RaiseRefresh(REFRESH_VALUE);
    }
  });
}

// Fills all the rows at once from the snapshot, so RefreshBoardTextSnapshot has to run first, as
// it does in ShowLumoMode. The periodic refresh reads through GetBoardInfoText instead.
void ReadSensors() {
  for (size_t row = 0; row < std::size(kSensorRows); ++row)
    ShowSensor(row, boardinfo::SnapshotBoardText(kSensorRows[row].textItem));
}

// Null while the tree, the node or its widget does not exist. The cast is unchecked: the layout
// must give this key a sensor graph.
CSensorGraph* TemperatureGraph() {
  PageNode* node =
      gLumo->root != nullptr ? FindNodeByKey(gLumo->root, KEY_LUMO_TEMPERATURE_GRAPH) : nullptr;
  return node != nullptr ? static_cast<CSensorGraph*>(node->widget) : nullptr;
}

// The history grows from the right: the samples move one place to the left.
uint16_t CpuTemperatureSample() {
  // The limit is applied in 64 bits before narrowing. A reading of 130 becomes 100, and 65546
  // becomes 100 too, where narrowing first would have left 10.
  return static_cast<uint16_t>(std::min<uint64_t>(
      boardinfo::GetBoardSensorValue(boardinfo::VALUE_CPU_TEMPERATURE), kTemperatureGraphTop));
}

void AddTemperatureSample() {
  CSensorGraph* graph = TemperatureGraph();
  if (graph == nullptr || graph->samples.empty()) return;
  const uint16_t sample = CpuTemperatureSample();
  // With samples 40, 41, 42 and a new reading of 43, the rotation gives 41, 42, 40 and the next
  // line replaces the oldest, now last, with 43. The vector keeps its length; an empty one was
  // turned away above, as it has no second position to rotate to.
  std::rotate(graph->samples.begin(), graph->samples.begin() + 1, graph->samples.end());
  graph->samples.back() = sample;
  // When sampleCount is smaller than the vector, the newest reading also goes to the last counted
  // place: with five samples and a count of 3 it is written at index 4 and index 2. A count of
  // zero would index before the start, hence the lower bound.
  if (graph->sampleCount > 0 && graph->sampleCount <= graph->samples.size())
    graph->samples[graph->sampleCount - 1] = sample;
  graph->GetElement()->MarkDirty();
}

// Runs at every show, after the widgets exist. A history with any sample other than zero is kept
// as it is.
void PrepareTemperatureGraph() {
  CSensorGraph* graph = TemperatureGraph();
  if (graph == nullptr) return;
  graph->graphRecord.fill(0);
  // The top of the scale goes in as raw bytes from element 6 on, and has to follow the fill, which
  // would clear it.
  std::memcpy(&graph->graphRecord[6], &kTemperatureGraphTop, sizeof(kTemperatureGraphTop));
  graph->imageSlots[0].package = IMAGE_PACKAGE_GUID;
  // A history not begun yet starts level at the temperature now, rather than as a climb from
  // zero at the graph's right edge.
  if (std::all_of(graph->samples.begin(), graph->samples.end(), [](uint16_t v) { return v == 0; }))
    std::fill(graph->samples.begin(), graph->samples.end(), CpuTemperatureSample());
}

// The graph of the fan panel draws the CPU FAN's curve in force, in its own pixels.
void ShowFanCurve() {
  PageNode* node =
      gLumo->root != nullptr ? FindNodeByKey(gLumo->root, KEY_LUMO_FAN_GRAPH) : nullptr;
  auto* graph = node != nullptr ? static_cast<CSensorGraph*>(node->widget) : nullptr;
  if (graph == nullptr) return;
  // A copy, because the points are turned into pixels in place below and the live table must keep
  // its own units.
  fans::FanCurveSet set = fans::LiveTable()[0];
  const auto width = static_cast<uint32_t>(graph->GetElement()->GetWidth());
  const auto height = static_cast<uint32_t>(graph->GetElement()->GetHeight());
  for (fans::FanCurve& curve : set.Curves) {
    // A curve is handled as ten 32-bit values, 40 bytes, copied out, converted to the graph's
    // width and height, and copied back over the same bytes.
    uint32_t values[10];
    std::memcpy(values, &curve, sizeof(values));
    fans::CurveToGraphPoints(values, width, height);
    std::memcpy(&curve, values, sizeof(values));
  }
  // The whole set is copied into the graph's record as bytes, so a change in the size of either
  // one has to stop the build here.
  static_assert(sizeof(set) == CSensorGraph::kCurveRecordSize);
  std::memcpy(graph->curveRecord.data(), &set, sizeof(set));
  graph->graphRecord.fill(0);
  graph->graphRecord[0] = 1;
  graph->curveColor = 0xFF1CECFE;
  graph->GetElement()->MarkDirty();
}

// Pairs the rows with fanSpeeds by position and takes a row's first child as its icon, so the
// order in BuildFanRows must hold. With `animate` false the icons stop, which LeaveLumoMode uses.
void UpdateFanIcons(bool animate) {
  LumoState& lumo = gLumo.Get();
  if (lumo.fanList == nullptr) return;
  size_t fan = 0;
  for (PageNode* row = lumo.fanList->firstChild; row != nullptr && fan < fans::kFanCount;
       row = row->nextSibling, ++fan) {
    PageNode* icon = row->firstChild;
    auto* image = icon != nullptr ? static_cast<CAnimatedImage*>(icon->widget) : nullptr;
    if (image == nullptr) continue;
    const uint32_t rpm = lumo.fanSpeeds[fan];
    // Three cases: 800 rpm turns the blades in ten steps and 1500 rpm in six; a turning fan with
    // `animate` false shows the blades at rest; 0 rpm shows the still picture in either case.
    if (rpm != 0 && animate) {
      image->fixedImageId = IMAGE_FAN_BLADES;
      image->rotate = 1;
      // A slow fan turns in ten steps, a fast one in six.
      image->SetSpeedMode(rpm < kSlowFanRpm ? kTenFramesATurn : kSixFramesATurn);
      // Started only if it is not running, so the call made every round does not restart a turn
      // already under way.
      if (image->running == 0) image->SetRunning(true);
    } else {
      image->fixedImageId = rpm == 0 ? IMAGE_FAN_STILL : IMAGE_FAN_BLADES;
      image->SetRunning(false);
    }
  }
}

// Allocates a node with its item and layout data for rows that are not in the layout table. The
// node has no parent yet: the caller appends it to a tree. A caption of 0 gives a node without
// text.
PageNode* NewRowNode(uint32_t layout, uint32_t key, uint32_t kind, uint16_t caption) {
  auto* node = new PageNode{};
  auto* item = new PageItem{};
  item->kind = kind;
  LayoutItemData* data = GiveLayoutData<LayoutItemData>(*item);
  data->value = caption;
  node->item = item;
  node->layoutType = layout;
  node->itemKey = key;
  node->valueType = caption != 0 ? VALUE_TYPE_STRING : 0;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

// Adds one row a fan, as many as the smaller of the board's fan count and the fan table. It
// appends without clearing, so it belongs to building the tree, not to showing it.
void BuildFanRows() {
  LumoState& lumo = gLumo.Get();
  if (lumo.fanList == nullptr) return;
  for (size_t fan = 0; fan < boardinfo::gBoardInfoServices.fanCount && fan < fans::kFanCount;
       ++fan) {
    PageNode* row = NewRowNode(LAYOUT_TYPE_PAGE_CONTAINER, KEY_LUMO_FAN_ROW, ITEM_KIND_NONE, 0);
    // The icon has to be the first child, since UpdateFanIcons looks for it there.
    AppendChildNode(row,
                    NewRowNode(LAYOUT_TYPE_ANIMATED_IMAGE, KEY_LUMO_FAN_ICON, ITEM_KIND_NONE, 0));
    AppendChildNode(row, NewRowNode(LAYOUT_TYPE_LABEL, KEY_LUMO_FAN_NAME, ITEM_CAPTION,
                                    fans::FanTable()[fan].nameString));
    AppendChildNode(row, NewRowNode(LAYOUT_TYPE_LABEL, KEY_LUMO_FAN_SPEED, ITEM_CAPTION,
                                    kSensorRows[fan].valueString));
    AppendChildNode(lumo.fanList, row);
  }
  // Styled after the loop, when the rows and their children are all in the tree for the table to
  // reach.
  ApplyAttributeTable(lumo.fanList, LumoRowStyle());
}

// Fan rows sit one under the other.
void PlaceFanRows() {
  // Rows get 0, 60, 120 and so on. The step is taken even for a row without an element, so the
  // rows after it keep their places. The elements must exist, so this follows ShowPage.
  int32_t y = 0;
  for (PageNode* row = gLumo->fanList != nullptr ? gLumo->fanList->firstChild : nullptr;
       row != nullptr; row = row->nextSibling) {
    if (gui::CElement* element = NodeElement(row)) element->SetY(y);
    y += 60;
  }
}

// Before the first show shownPreset is 255, outside the table, and the text falls back to the one
// at index 1. A string that cannot be fetched gives an empty text; the pool memory is released on
// return.
ValueBuffer PresetText(PageItem&) {
  const uint8_t shown = gLumo->shownPreset;
  const uint16_t id = shown < std::size(kPresetTexts) ? kPresetTexts[shown] : kPresetTexts[1];
  platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  return ValueBuffer::FromText(text ? std::u16string_view(text.get()) : std::u16string_view());
}

// A view into the variable cache, not a copy: it holds only as long as the cache entry's data
// stays in place. It is empty when there is no entry or no data. An odd last byte is dropped, so 7
// bytes give three numbers.
std::span<const uint16_t> CachedBootOrder() {
  const forms::VARIABLE_CACHE_ENTRY* entry =
      forms::gVariableCache->count() > forms::kBootOrderVariable
          ? forms::gVariableCache->entry(forms::kBootOrderVariable)
          : nullptr;
  if (entry == nullptr || entry->data == nullptr) return {};
  return {reinterpret_cast<const uint16_t*>(entry->data), entry->size / sizeof(uint16_t)};
}

// Keeps the order in memory after a drop and writes nothing; SyncLumoBootOrder does that later.
// The drop reports the rows of the list, which leave out hidden and unknown options, so it cannot
// simply replace the order.
void OnBootPriorityDrop(PageItem*, void* argument) {
  const auto* drop = static_cast<const DRAG_ORDER*>(argument);
  if (drop == nullptr || drop->ids == nullptr) return;
  platform::TraceHex("lumo: boot priority drop of ", drop->count);
  LumoState& lumo = gLumo.Get();
  // A second drag builds on the first one's result; starting from the cache again would lose the
  // numbers' earlier moves.
  const std::span<const uint16_t> current =
      lumo.newBootOrder.empty() ? CachedBootOrder() : std::span<const uint16_t>(lumo.newBootOrder);
  // `current` may be a view of newBootOrder, so the result is complete in a vector of its own
  // before the member is replaced.
  std::vector<uint16_t> reordered = ReorderShownEntries(current, {drop->ids, drop->count});
  lumo.newBootOrder = std::move(reordered);
  platform::Trace("lumo: boot priority reordered\n");
}

// Takes down the rows of the previous show. The widgets go first, while their nodes still exist,
// and each node is unlinked before it is freed, so that firstChild never refers to freed memory
// and the loop ends.
void FreeBootEntries() {
  LumoState& lumo = gLumo.Get();
  if (lumo.bootList == nullptr) return;
  DestroyNodeWidgets(lumo.bootList);
  while (PageNode* entry = lumo.bootList->firstChild) {
    RemoveChildNode(lumo.bootList, entry);
    FreePageTree(entry);
  }
}

// Appends a row for every cached option that can be shown. It does not empty the list, so
// FreeBootEntries must come before it on a repeated show. The rows follow the cache and not
// newBootOrder, so an order still pending would not appear.
void BuildBootPriorityList() {
  LumoState& lumo = gLumo.Get();
  if (lumo.bootList == nullptr) return;
  for (uint16_t number : CachedBootOrder()) {
    if (number == kUnusedBootSlot) continue;
    const BOOT_OPTION* option = FindBootOption(number);
    // A number without a boot option behind it is skipped as well; both kinds stay in the boot
    // order itself.
    if (option == nullptr || (option->attributes & kHiddenBootOption) != 0) continue;
    auto* node = new PageNode{};
    auto* item = new PageItem{};
    item->kind = ITEM_BOOT_ENTRY;
    // The row carries its option number here; NumberBootEntries later copies it to the element,
    // from which a drop gets its ids.
    GiveLayoutData<BootEntryData>(*item)->optionNumber = number;
    node->item = item;
    node->layoutType = LAYOUT_TYPE_BUTTON;
    node->valueType = VALUE_TYPE_STRING;
    node->itemKey = LumoBootEntryKey(GetBootDeviceClass(number));
    node->wantsEvents = 1;
    node->refreshLevel = REFRESH_VALUE;
    AppendChildNode(lumo.bootList, node);
  }
  ApplyAttributeTable(lumo.bootList, LumoRowStyle());
  lumo.bootList->RaiseRefresh(REFRESH_REBUILD);
  size_t entries = 0;
  for (PageNode* entry = lumo.bootList->firstChild; entry != nullptr; entry = entry->nextSibling)
    ++entries;
  platform::TraceHex("lumo: boot priority entries ", entries);
}

// Looked up anew at each call, and null when the board has no such protocol. The callers check
// this and also the function pointers they use.
boardinfo::BOARD_MEMORY_PROFILE* MemoryProfiles() {
  return platform::LocateProtocol<boardinfo::BOARD_MEMORY_PROFILE>(
      boardinfo::BOARD_MEMORY_PROFILE_GUID);
}

// The index of "Disabled" among the options: after the profiles the modules offer.
uint64_t DisabledIndex(uint8_t profiles) {
  // With both profiles the options are 0, 1 and "Disabled" at 2; with one of them "Disabled" is at
  // 1; with none it is the single option, at 0. This must agree with the order in which
  // BuildProfileOptions adds the texts.
  return profiles == boardinfo::MEMORY_PROFILES_BOTH ? 2 : profiles == 0 ? 0 : 1;
}

// The search ends at the array's end, so a description that fills the array without a zero is
// still bounded. The result is a view into the protocol's own memory.
std::u16string_view ProfileDescription(const boardinfo::BOARD_MEMORY_PROFILE& interface) {
  const size_t length =
      std::find(std::begin(interface.description), std::end(interface.description), u'\0') -
      std::begin(interface.description);
  return {interface.description, length};
}

// The options of the profiles the modules offer, each followed by "Disabled".
void BuildProfileOptions() {
  LumoState& lumo = gLumo.Get();
  boardinfo::BOARD_MEMORY_PROFILE* interface = MemoryProfiles();
  // Masked to the two profile bits, which keeps the mask to the cases DisabledIndex tells apart. A
  // missing protocol or function counts as no profiles, leaving "Disabled" alone in the list.
  lumo.profiles = interface != nullptr && interface->AvailableProfiles != nullptr
                      ? static_cast<uint8_t>(interface->AvailableProfiles() & 3)
                      : boardinfo::MEMORY_PROFILES_NONE;
  lumo.profileTexts.clear();
  if ((lumo.profiles & boardinfo::MEMORY_PROFILE_1) != 0)
    lumo.profileTexts.push_back(OwnString(strings::STR_LUMO_PROFILE_1));
  if ((lumo.profiles & boardinfo::MEMORY_PROFILE_2) != 0)
    lumo.profileTexts.push_back(OwnString(strings::STR_LUMO_PROFILE_2));
  lumo.profileTexts.push_back(OwnString(strings::STR_LUMO_PROFILE_DISABLED));
  PageNode* combo = lumo.root != nullptr ? FindNodeByKey(lumo.root, KEY_LUMO_RAVO_COMBO) : nullptr;
  if (combo == nullptr || combo->widget == nullptr) return;
  OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(lumo.profileTexts.size()), nullptr);
  if (list == nullptr) return;
  // The items point into profileTexts, so the pointers are taken after the last push_back, as
  // growth of the vector may move short strings. The texts must then stay unchanged for as long as
  // this list is in use.
  for (size_t i = 0; i < lumo.profileTexts.size(); ++i) {
    list->items[i].valueType = VALUE_TYPE_STRING;
    list->items[i].text = lumo.profileTexts[i].c_str();
  }
  combo->widget->SetDataKind(DATA_KIND_OPTION_LIST);
  combo->widget->BindData(list);
  // The shown option follows the new list even when the index stayed the same.
  UpdateNodeText(combo);
}

// Writes the description shown beside the choice. An empty description, or one that reads
// "Disabled", is replaced by the screen's own string, so that it follows the display language.
void SetProfileText(bool disabled) {
  boardinfo::BOARD_MEMORY_PROFILE* interface = MemoryProfiles();
  const std::u16string disabledText = OwnString(strings::STR_LUMO_PROFILE_DISABLED);
  const std::u16string_view description =
      interface != nullptr ? ProfileDescription(*interface) : std::u16string_view();
  SetString(
      strings::STR_LUMO_PROFILE_VALUE,
      disabled || description.empty() || description == u"Disabled" ? disabledText : description);
}

// The memory profile in force: the active profile's option and its description.
void ShowMemoryProfile() {
  // Depends on `profiles`, so BuildProfileOptions must have run before.
  LumoState& lumo = gLumo.Get();
  boardinfo::BOARD_MEMORY_PROFILE* interface = MemoryProfiles();
  // The first byte starts as "no active profile" and the rest as zero, so a call that succeeds
  // without writing anything still reads as none.
  uint8_t active[16] = {boardinfo::kNoActiveProfile};
  const bool none = lumo.profiles == boardinfo::MEMORY_PROFILES_NONE || interface == nullptr ||
                    interface->ReadActive == nullptr || EFI_ERROR(interface->ReadActive(active)) ||
                    active[0] == boardinfo::kNoActiveProfile;
  // An active number above the list is held at its last entry: with both profiles offered, 5
  // becomes 2. The option shown therefore exists in the list.
  lumo.profileIndex = none ? DisabledIndex(lumo.profiles)
                           : std::min<uint64_t>(active[0], DisabledIndex(lumo.profiles));
  SetProfileText(none);
  if (PageNode* combo =
          lumo.root != nullptr ? FindNodeByKey(lumo.root, KEY_LUMO_RAVO_COMBO) : nullptr)
    combo->RaiseRefresh(REFRESH_VALUE);
  if (PageNode* value =
          lumo.root != nullptr ? FindNodeByKey(lumo.root, KEY_LUMO_RAVO_VALUE) : nullptr)
    value->RaiseRefresh(REFRESH_VALUE);
}

// Returns the index as eight raw bytes, not as characters, to match the option value type that
// BuildLumoMode gives the combo.
ValueBuffer ProfileIndexText(PageItem&) {
  const uint64_t index = gLumo->profileIndex;
  return ValueBuffer::FromBytes(&index, sizeof(index));
}

// Handles a pick in the profile list. Unlike the boot order and the preset, the choice goes to the
// protocol immediately and does not wait for save or leave.
void OnMemoryProfileChanged(PageItem* item, void* argument) {
  LumoState& lumo = gLumo.Get();
  if (argument == nullptr) return;
  const auto index = static_cast<uint64_t>(*static_cast<const uint32_t*>(argument));
  // "Disabled" is the last valid index, so with one profile offered 0 and 1 pass and 2 is ignored.
  if (index > DisabledIndex(lumo.profiles)) return;
  Navigation().currentItem = item;
  if (boardinfo::BOARD_MEMORY_PROFILE* interface = MemoryProfiles();
      interface != nullptr && interface->ApplyOption != nullptr)
    interface->ApplyOption(static_cast<uint8_t>(index));
  // Reads the active profile back instead of trusting the pick, so the screen shows what is in
  // force even if the option was not taken.
  ShowMemoryProfile();
  RefreshNodeTree(lumo.root);
  platform::TraceHex("lumo: memory profile option ", index);
}

// Each entry's element carries its own option number, which the list reports after a drop.
void NumberBootEntries() {
  // Needs the elements, so it runs after ShowPage. The item is used without a check because
  // BuildBootPriorityList gives one to every row.
  for (PageNode* entry = gLumo->bootList != nullptr ? gLumo->bootList->firstChild : nullptr;
       entry != nullptr; entry = entry->nextSibling) {
    auto* data = static_cast<BootEntryData*>(entry->item->Layout());
    if (gui::CElement* element = NodeElement(entry); element != nullptr && data != nullptr)
      element->SetId(data->optionNumber);
  }
  // The list was styled while it was still empty: its content takes the entries' extent now.
  if (PageNode* list = gLumo->bootList; list != nullptr && list->widget != nullptr) {
    auto* container = static_cast<CVerticalDragListContainer*>(list->widget);
    container->ResetLayout();
    container->OnHeightChanged();
    container->ResetLayout();
  }
}

// Works out which presets the arrows leave out on this processor. If the type code cannot be read,
// the type rules are skipped and the family test below still applies.
TuningChoice ProcessorTuning(uint8_t count) {
  TuningChoice choice;
  choice.count = count;
  uint8_t type = 0, flag = 0;
  if (!EFI_ERROR(GetCpuTypeCode(&type, &flag))) {
    // Type 2 drops the last preset of the cycle, and so does type 1 when its flag is 1; type 3
    // drops the first.
    choice.withoutLast = type == 2 || (type == 1 && flag == 1);
    choice.skipFirst = type == 3;
  }
  if (IsCpuFamily17hModel08h()) choice.skipFirst = true;
  return choice;
}

// Reads the stored preset and, as a side effect, updates presetCount. Its callers use it only when
// nothing is picked, so a failed read returns 255: ShowTuningPreset limits that to the last text,
// and the arrows start at an end of the cycle.
uint8_t ReadTuningPreset() {
  LumoState& lumo = gLumo.Get();
  overclock::TunerMode mode{1, overclock::kTunerModeCount};
  if (EFI_ERROR(overclock::GetSetupByte(&mode))) return lumo.chosenPreset;
  lumo.presetCount = mode.count;
  // A stored mode outside the count is pulled back to the last one: mode 7 of 4 gives 3.
  return std::min<uint8_t>(mode.mode, static_cast<uint8_t>(mode.count - 1));
}

// The preset's gauge and emblem: at once, or changing over (the emblem grows, the gauge slides
// in) when the user picked another preset.
void ShowPresetPictures(uint8_t preset, bool changeOver) {
  LumoState& lumo = gLumo.Get();
  // The caller updates shownPreset only after this function, so it still holds the preset being
  // replaced.
  const uint8_t previous = lumo.shownPreset;
  const auto show = [&](CFadeImage* picture, uint16_t first) {
    if (picture == nullptr) return;
    picture->zoom = picture == lumo.emblem ? 1 : 0;
    // The picture that gives way is the one shown so far.
    if (changeOver && previous < std::size(kPresetTexts))
      ShowImage(*picture->OldView(), IMAGE_PACKAGE_GUID, static_cast<uint16_t>(first + previous));
    // Image ids follow the preset number: going from preset 1 to 2, the old view gets first + 1
    // and the new one first + 2. At the first show the old number is 255 and no old view is set.
    picture->SetImageId(static_cast<uint16_t>(first + preset));
    if (changeOver) picture->StartTransition();
    picture->GetElement()->MarkDirty();
  };
  show(lumo.gauge, IMAGE_PRESET_GAUGE_FIRST);
  show(lumo.emblem, IMAGE_PRESET_EMBLEM_FIRST);
}

void ShowTuningPreset() {
  LumoState& lumo = gLumo.Get();
  // A pick that is not saved yet takes precedence over the stored preset, which is read only when
  // there is no pick.
  const bool chosen = lumo.chosenPreset != kPresetNotChosen;
  const uint8_t preset = std::min<uint8_t>(chosen ? lumo.chosenPreset : ReadTuningPreset(),
                                           static_cast<uint8_t>(std::size(kPresetTexts) - 1));
  // Changes over only for a pick that differs from the preset on screen, so the first show and a
  // reload set the pictures at once. It must precede the assignment below, which overwrites the
  // old preset.
  ShowPresetPictures(preset, chosen && preset != lumo.shownPreset);
  lumo.shownPreset = preset;
  if (lumo.preset == nullptr) return;
  const uint32_t colour = kPresetColours[std::min<size_t>(preset, std::size(kPresetColours) - 1)];
  ColourNode(lumo.preset, colour);
  if (lumo.preset->widget != nullptr) {
    // The focused states get the colour too, or the text would lose the preset's colour when the
    // focus reaches it.
    lumo.preset->widget->textColors[VISUAL_FOCUSED] = colour;
    lumo.preset->widget->textColors[VISUAL_HOVERED_FOCUSED] = colour;
  }
  lumo.preset->RaiseRefresh(REFRESH_VALUE);
  RefreshNodeTree(lumo.root);
}

// Records the pick and redraws. The setup is not touched until LeaveLumoMode or
// OnLumoSaveExitButton writes the pick.
void ChoosePreset(uint8_t preset) {
  gLumo->chosenPreset = preset;
  platform::TraceHex("lumo: tuning preset ", preset);
  ShowTuningPreset();
}

// The corners step through their frames together, driven by the lower one's ticks.
void OnCornerFrame(uint64_t tick) {
  LumoState& lumo = gLumo.Get();
  // The tick count grows without limit and the remainder brings it back to frame 0 after the last
  // one. Either corner may be missing.
  const auto frame = static_cast<uint16_t>(tick % gui::ART_CORNER_FRAMES);
  if (lumo.lowerCorner != nullptr) {
    lumo.lowerCorner->fixedImageId = static_cast<uint16_t>(gui::ART_CORNER_LOWER_LEFT + frame);
    lumo.lowerCorner->GetElement()->MarkDirty();
  }
  if (lumo.upperCorner != nullptr) {
    lumo.upperCorner->fixedImageId = static_cast<uint16_t>(gui::ART_CORNER_UPPER_RIGHT + frame);
    lumo.upperCorner->GetElement()->MarkDirty();
  }
}

// Uses `root` without a check, so the tree must exist; the widget is null until the page has been
// shown. The key must belong to a fade image.
CFadeImage* FadeImageOf(uint32_t key) {
  PageNode* node = FindNodeByKey(gLumo->root, key);
  return node != nullptr ? static_cast<CFadeImage*>(node->widget) : nullptr;
}

CAnimatedImage* AnimatedImageOf(uint32_t key) {
  PageNode* node = FindNodeByKey(gLumo->root, key);
  return node != nullptr ? static_cast<CAnimatedImage*>(node->widget) : nullptr;
}

void StartCorners() {
  LumoState& lumo = gLumo.Get();
  lumo.lowerCorner = AnimatedImageOf(KEY_LUMO_CORNER_LOWER);
  lumo.upperCorner = AnimatedImageOf(KEY_LUMO_CORNER_UPPER);
  for (CAnimatedImage* corner : {lumo.lowerCorner, lumo.upperCorner}) {
    if (corner == nullptr) continue;
    // Decoration over the bars: the pointer goes through to the buttons beneath.
    corner->GetElement()->SetReceivesPointer(false);
    corner->rotate = 0;
    corner->SetSpeedMode(5);
    corner->SetRunning(true);
  }
  // Both corners are put on frame 0 before the callback is installed. Only the lower one gets it,
  // so a single tick moves both and they cannot drift apart.
  OnCornerFrame(0);
  if (lumo.lowerCorner != nullptr) lumo.lowerCorner->frameCallback = OnCornerFrame;
}

// Puts both corners back on their first frame before stopping them, so they do not freeze halfway
// through the lights.
void StopCorners() {
  LumoState& lumo = gLumo.Get();
  OnCornerFrame(0);
  for (CAnimatedImage* corner : {lumo.lowerCorner, lumo.upperCorner})
    if (corner != nullptr) corner->SetRunning(false);
}

// The note overlaps other elements: it is raised when shown, and the root is redrawn in both
// directions so that what lay beneath comes back when it is hidden.
void ShowFaqNote(bool shown) {
  gui::CElement* note = NodeElement(gLumo->faqNote);
  if (note == nullptr) return;
  note->SetVisible(shown);
  if (shown) note->BringToFront();
  if (gui::CElement* root = NodeElement(gLumo->root)) root->MarkDirty();
}

bool FaqNoteShown() {
  const gui::CElement* note = NodeElement(gLumo->faqNote);
  return note != nullptr && note->GetVisible();
}

// A hover value of 0 shows the note; any other value, or no argument, hides it.
void OnFaqHover(PageItem*, void* argument) {
  ShowFaqNote(argument != nullptr && *static_cast<const uint32_t*>(argument) == 0);
}

// Hidden only when the setup variable is long enough to hold the byte and the byte is exactly 1. A
// missing or shorter variable leaves the list visible.
bool StorageListShown() {
  std::span<uint8_t> setup = features::CachedVariable(u"Setup", features::kBoardSetupGuid);
  return setup.size() <= kSetupHideStorageList || setup[kSetupHideStorageList] != 1;
}

PageNode* BuildScreenTree() {
  // A copy, so that rows can be removed for this build without altering the shared table. A
  // removed row has no node, and later lookups of its key give null.
  std::vector<LayoutRow> rows(LumoModeRows().begin(), LumoModeRows().end());
  if (!StorageListShown())
    std::erase_if(rows, [](const LayoutRow& row) { return row.nodeId == NODE_LUMO_STORAGE_LIST; });
  // The small mark of the top left corner is left out when `Setup` asks so, as in the frame.
  if (ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupHideSmallMark).value_or(0) !=
      0)
    std::erase_if(rows, [](const LayoutRow& row) { return row.nodeId == NODE_LUMO_SMALL_MARK; });
  // The empty row ends the table and is added after the removals.
  rows.push_back({});
  return BuildScreen({rows, LumoModeStyle(), RowKind});
}

void OnLumoEscape(PageItem*) { OpenConfirmExit(); }

}  // namespace

// Puts the shown entries in their new sequence and leaves every other number where it was. With
// order 1, 5, 2, 3 and 5 hidden, a drop of 3, 1, 2 finds places 0, 2 and 3 and gives 3, 5, 1, 2.
// If the places and the dropped numbers differ in count, the order comes back unchanged.
std::vector<uint16_t> ReorderShownEntries(std::span<const uint16_t> order,
                                          std::span<const uint16_t> dropped) {
  std::vector<uint16_t> result(order.begin(), order.end());
  // The places the shown entries hold, in the order's own sequence.
  std::vector<size_t> slots;
  for (size_t at = 0; at < order.size(); ++at)
    if (std::find(dropped.begin(), dropped.end(), order[at]) != dropped.end()) slots.push_back(at);
  // Each dropped number names one place: none unknown, none repeated.
  if (slots.size() != dropped.size()) return result;
  for (size_t i = 0; i < slots.size(); ++i) result[slots[i]] = dropped[i];
  return result;
}

// Steps forward and wraps, never landing on the table's last preset. With a count of 4 the cycle
// is 0, 1, 2, 0; withoutLast shortens it to 0, 1, 0, and skipFirst turns the wrap into 1. A start
// beyond the end, such as 3 or 255, also wraps.
uint8_t NextTuningPreset(uint8_t chosen, const TuningChoice& choice) {
  const int last = choice.count - (choice.withoutLast ? 3 : 2);
  uint8_t next = chosen < last ? static_cast<uint8_t>(chosen + 1) : 0;
  if (choice.skipFirst && next == 0) next = 1;
  return next;
}

// The same cycle backwards. With a count of 4, going back from 0 gives 2, or 1 with withoutLast,
// and a number outside the count is treated like 0. With skipFirst, 1 goes to 2 rather than 0.
uint8_t PreviousTuningPreset(uint8_t chosen, const TuningChoice& choice) {
  uint8_t previous = 0;
  if (chosen == 0 || chosen >= choice.count) {
    previous = static_cast<uint8_t>(choice.count - (choice.withoutLast ? 3 : 2));
  } else if (chosen == 1 && choice.skipFirst) {
    previous = 2;
  } else {
    previous = static_cast<uint8_t>(chosen - 1);
  }
  // Catches the ways of reaching 2 when that preset is left out, for example going back from 3.
  if (choice.withoutLast && previous == 2) previous = 1;
  return previous;
}

void OnTuningNext(PageItem*) {
  LumoState& lumo = gLumo.Get();
  // Read before presetCount is used below, because ReadTuningPreset may update that count. The
  // first press thus steps from the stored preset, later ones from the pick.
  const uint8_t from =
      lumo.chosenPreset == kPresetNotChosen ? ReadTuningPreset() : lumo.chosenPreset;
  ChoosePreset(NextTuningPreset(from, ProcessorTuning(lumo.presetCount)));
}

void OnTuningPrevious(PageItem*) {
  LumoState& lumo = gLumo.Get();
  const uint8_t from =
      lumo.chosenPreset == kPresetNotChosen ? ReadTuningPreset() : lumo.chosenPreset;
  ChoosePreset(PreviousTuningPreset(from, ProcessorTuning(lumo.presetCount)));
}

// The pending boot order and preset are written before the question opens, so that its list of
// changes includes them. The pick stays set, so leaving the screen later writes it again.
void OnLumoSaveExitButton(PageItem*) {
  SyncLumoBootOrder();
  if (gLumo->chosenPreset != kPresetNotChosen) overclock::SetSetupByte(gLumo->chosenPreset);
  // The same review of the changes as on the Advanced Mode.
  OpenSaveResetQuestion();
}

void OnLumoAdvancedButton(PageItem*) { LeaveLumoMode(); }

void OnLumoDefaultButton(PageItem*) { OpenConfirmLoadDefaults(); }

// The popups are the frame's: their screens install them, for both modes.
void OnLumoLanguageButton(PageItem* item) { OnLanguageButton(item); }

void OnLumoClock(PageItem* item) { OnClock(item); }

void OnLumoVentoButton(PageItem* item) { OnVentoButton(item); }

// A press flips whatever the hover has left, so pressing while the note is up hides it.
void OnLumoFaqButton(PageItem*) { ShowFaqNote(!FaqNoteShown()); }

// Drops the pending order and pick so that neither overwrites newly loaded settings. The screen is
// filled again only if it is the current form; otherwise its next show does that.
void ReloadLumoModeSettings() {
  LumoState& lumo = gLumo.Get();
  lumo.newBootOrder.clear();
  lumo.chosenPreset = kPresetNotChosen;
  if (lumo.root != nullptr && Navigation().currentFormRoot == lumo.root) ShowLumoMode();
}

namespace {
// One pointer for the whole program, outside the per-binding state. It is null until
// InstallLumoBootMenu sets it, and until then the button and the key do nothing.
void (*gOpenBootMenu)() = nullptr;
}  // namespace

void InstallLumoBootMenu(void (*open)()) { gOpenBootMenu = open; }

void OnLumoBootMenuButton(PageItem*) {
  if (gOpenBootMenu != nullptr) gOpenBootMenu();
}

// A key can arrive on any page, so unlike the button this checks that the dashboard is in front.
void OnLumoBootMenuKey() {
  if (LumoModeIsShown() && gOpenBootMenu != nullptr) gOpenBootMenu();
}

// Switches between the boot list alone and the boot list with the tuning panel. The choice is kept
// in the state and not reset by a show.
void OnSwitchAll(PageItem*) {
  LumoState& lumo = gLumo.Get();
  if (lumo.root == nullptr) return;
  lumo.bootListAlone = !lumo.bootListAlone;
  const BootPanelLayout& layout = lumo.bootListAlone ? kBootPanelAlone : kBootPanelWithTuning;
  const float vertical = Geometry().vertical;
  // The layout numbers are design units. The product is cut, not rounded: 101 at a scale of 1.5
  // gives 151.
  const auto scaled = [vertical](int32_t v) { return static_cast<int32_t>(v * vertical); };
  if (gui::CElement* tuning = NodeElement(FindNodeByKey(lumo.root, KEY_LUMO_PANEL_TUNING)))
    tuning->SetVisible(layout.tuningShown);
  if (gui::CElement* panel = NodeElement(FindNodeByKey(lumo.root, KEY_LUMO_PANEL_BOOT))) {
    panel->SetY(scaled(layout.panelY));
    panel->SetHeight(scaled(layout.panelHeight));
  }
  if (gui::CElement* list = NodeElement(lumo.bootList)) list->SetHeight(scaled(layout.listHeight));
  // The list lays out its rows against its height, so this comes after the new height is set.
  if (lumo.bootList != nullptr && lumo.bootList->widget != nullptr)
    static_cast<CVerticalDragListContainer*>(lumo.bootList->widget)->ResetLayout();
  if (gui::CElement* root = NodeElement(lumo.root)) root->MarkDirty();
}

PageNode* LumoModeRoot() { return gLumo->root; }
// Both conditions matter: the flag stays set while another page lies in front, and the page test
// alone would hold if neither a page nor a root existed.
bool LumoModeIsShown() { return gLumo->shown && Navigation().shownPage == gLumo->root; }

// Builds the tree without displaying it. The board data is initialised before its texts are read,
// and the strings are filled before the nodes that use them are made. Returns false if no tree
// could be built, and ShowLumoMode then refuses as well.
bool BuildLumoMode() {
  LumoState& lumo = gLumo.Get();
  boardinfo::InitBoardInfo();
  FillBoardStrings();
  overclock::CheckOcSettingsChanged();
  lumo.root = BuildScreenTree();
  if (lumo.root == nullptr) return false;
  lumo.root->wantsEvents = 1;
  if (LayoutItemData* data = lumo.root->item->Layout()) data->cancel = OnLumoEscape;
  lumo.bootList = FindNodeByKey(lumo.root, KEY_LUMO_BOOT_LIST);
  lumo.fanList = FindNodeByKey(lumo.root, KEY_LUMO_FAN_LIST);
  lumo.preset = FindNodeByKey(lumo.root, KEY_LUMO_PRESET);
  if (lumo.bootList != nullptr) {
    lumo.bootList->wantsEvents = 1;
    lumo.bootList->dataKind = 0;
    if (LayoutItemData* data = lumo.bootList->item->Layout()) data->onValue = OnBootPriorityDrop;
  }
  for (uint32_t key : {KEY_LUMO_PRESET_PREVIOUS, KEY_LUMO_PRESET_NEXT})
    if (PageNode* arrow = FindNodeByKey(lumo.root, key)) arrow->wantsEvents = 1;
  for (uint32_t key :
       {KEY_LUMO_PRESET, KEY_LUMO_SAVE_EXIT, KEY_LUMO_ADVANCED, KEY_LUMO_SWITCH_ALL,
        KEY_LUMO_DEFAULT, KEY_LUMO_CLOCK, KEY_LUMO_GAUGE, KEY_LUMO_EMBLEM, KEY_LUMO_BOOT_MENU})
    if (PageNode* button = FindNodeByKey(lumo.root, key)) button->wantsEvents = 1;
  // The buttons that hear the pointer come and go: the frame's tooltips, and the FAQ note.
  for (uint32_t key : {KEY_LUMO_LANGUAGE, KEY_LUMO_VENTO, KEY_LUMO_FAQ}) {
    PageNode* button = FindNodeByKey(lumo.root, key);
    // A button left out of the layout, or one without layout data, is passed over; the handler is
    // stored in that data.
    LayoutItemData* data = button != nullptr ? button->item->Layout() : nullptr;
    if (data == nullptr) continue;
    button->wantsEvents = 1;
    data->notify = key == KEY_LUMO_FAQ     ? OnFaqHover
                   : key == KEY_LUMO_VENTO ? OnVentoControlButtonHover
                                           : OnFrameButtonHover;
  }
  lumo.faqNote = FindNodeByKey(lumo.root, KEY_LUMO_FAQ_NOTE);
  BuildFanRows();
  // Registered by item kind, not by node: any item of that kind gets its text from the function.
  RegisterItemText(ITEM_BOOT_ENTRY, BootEntryText);
  RegisterItemText(ITEM_LUMO_PRESET, PresetText);
  RegisterItemText(ITEM_OPTION_PICK, ProfileIndexText);
  if (PageNode* combo = FindNodeByKey(lumo.root, KEY_LUMO_RAVO_COMBO)) {
    combo->wantsEvents = 1;
    combo->valueType = VALUE_TYPE_OPTION;
    combo->dataKind = DATA_KIND_OPTION_LIST;
    if (LayoutItemData* data = combo->item->Layout()) data->onValue = OnMemoryProfileChanged;
  }
  lumo.chosenPreset = kPresetNotChosen;
  // A new tree has no boot rows, so the next show has nothing to free.
  lumo.shownBefore = false;
  return true;
}

// Displays the built tree with fresh values and may be called repeatedly. The order matters: the
// boot rows are made before ShowPage so they get widgets with the rest, and whatever needs a
// widget or an element comes after it. Returns false when there is no tree.
bool ShowLumoMode() {
  LumoState& lumo = gLumo.Get();
  if (lumo.root == nullptr) return false;
  InstallHotKeyListener(ConfirmModalRunning);
  if (lumo.shownBefore) FreeBootEntries();
  BuildBootPriorityList();
  overclock::CheckOcSettingsChanged();
  NavigationState& nav = Navigation();
  nav.currentFormRoot = lumo.root;
  nav.currentFormPage = nullptr;
  nav.currentItem = lumo.root->item;
  lumo.root->RaiseRefresh(REFRESH_VALUE);
  ShowPage(lumo.root, nullptr);
  // The widget pointers are taken only now, after ShowPage, and must be set before
  // ShowTuningPreset uses them.
  lumo.gauge = FadeImageOf(KEY_LUMO_GAUGE);
  lumo.emblem = FadeImageOf(KEY_LUMO_EMBLEM);
  ShowFaqNote(false);
  if (gui::CElement* note = NodeElement(lumo.faqNote)) note->SetReceivesPointer(false);
  NumberBootEntries();
  PlaceFanRows();
  PrepareTemperatureGraph();
  // The curves have to be loaded before ShowFanCurve copies the live table.
  fans::LoadFanCurves();
  ShowFanCurve();
  // The snapshot feeds ReadSensors, which in turn gives UpdateFanIcons its speeds further down.
  boardinfo::RefreshBoardTextSnapshot();
  ReadSensors();
  FillBoardStrings();
  // Sets the mask of offered profiles that ShowMemoryProfile needs to place the active one.
  BuildProfileOptions();
  ShowMemoryProfile();
  UpdateFanIcons(true);
  ShowTuningPreset();
  MarkNodesForRefresh(lumo.root);
  RefreshNodeTree(lumo.root);
  if (PageNode* first = lumo.bootList != nullptr ? lumo.bootList->firstChild : nullptr)
    if (gui::CElement* element = NodeElement(first))
      gui::CApplication::Instance().SetFocus(element);
  StartCorners();
  lumo.shownBefore = true;
  lumo.shown = true;
  platform::Trace("lumo: Lumo Mode shown\n");
  return true;
}

// Writes the pending order and preset first, so that the Advanced Mode opens with them already in
// place. The shown flag falls before the other mode appears, so OnLumoRefresh does nothing from
// then on.
void LeaveLumoMode() {
  LumoState& lumo = gLumo.Get();
  UpdateFanIcons(false);
  SyncLumoBootOrder();
  if (lumo.chosenPreset != kPresetNotChosen) overclock::SetSetupByte(lumo.chosenPreset);
  lumo.shown = false;
  ShowFaqNote(false);
  ShowAdvancedMode();
  StopCorners();
  platform::Trace("lumo: Advanced Mode shown\n");
}

void ShowLumoFanCurve() {
  if (gLumo->root != nullptr) ShowFanCurve();
}

// Called periodically, this reads one sensor a call to spread the cost. Calls read rows 0, 1, 2, 3
// and start again; the fourth also updates the fan icons, adds a graph sample and shows the CPU
// temperature, so the graph moves once in four calls.
void OnLumoRefresh() {
  if (!LumoModeIsShown()) return;
  LumoState& lumo = gLumo.Get();
  const size_t row = lumo.sensorCursor;
  lumo.sensorCursor = (row + 1) % kSensorsReadInTurn;
  ShowSensor(row, boardinfo::GetBoardInfoText(kSensorRows[row].textItem));
  if (row + 1 == kSensorsReadInTurn) {
    UpdateFanIcons(true);
    AddTemperatureSample();
    ShowSensor(kCpuTemperatureRow,
               boardinfo::GetBoardInfoText(kSensorRows[kCpuTemperatureRow].textItem));
  }
  RefreshNodeTree(lumo.root);
}

// Moves a dragged order into the variable cache. If the cached order has changed its length since
// the drag, the pending one no longer fits and is dropped. It is cleared in both cases, so a
// second call does nothing.
void SyncLumoBootOrder() {
  LumoState& lumo = gLumo.Get();
  if (lumo.newBootOrder.empty()) return;
  const std::span<const uint16_t> cached = CachedBootOrder();
  if (cached.size() == lumo.newBootOrder.size())
    forms::SetVariableValue(forms::kBootOrderVariable, 0, cached.size_bytes(),
                            lumo.newBootOrder.data());
  lumo.newBootOrder.clear();
}

// Switches only between the two modes' main pages; on any other page it does nothing.
void SwitchSetupMode() {
  if (LumoModeIsShown()) {
    LeaveLumoMode();
    return;
  }
  // The null test keeps a missing page and a missing Advanced Mode root from counting as equal.
  if (Navigation().shownPage == AdvancedModeRoot() && AdvancedModeRoot() != nullptr) ShowLumoMode();
}

// Starts in this mode when the setup byte is present and not zero. If the variable is too short,
// the byte is zero, or the dashboard has no tree to show, the Advanced Mode opens instead.
bool ShowFirstSetupScreen() {
  std::span<uint8_t> setup = features::CachedVariable(u"Setup", features::kBoardSetupGuid);
  const bool lumoFirst = setup.size() > kSetupStartInLumoMode && setup[kSetupStartInLumoMode] != 0;
  if (lumoFirst && ShowLumoMode()) return true;
  return ShowAdvancedMode();
}

// Registers the mode's functions as one filled table; the first-screen choice and the mode switch
// are part of it, so they too are reached through ModeScreens.
void InstallLumoMode() {
  ModeScreens screens;
  screens.buildLumoMode = BuildLumoMode;
  screens.showFirstScreen = ShowFirstSetupScreen;
  screens.lumoTick = OnLumoRefresh;
  screens.lumoModeRoot = LumoModeRoot;
  screens.lumoModeShown = LumoModeIsShown;
  screens.lumoFanCurve = ShowLumoFanCurve;
  screens.switchMode = SwitchSetupMode;
  screens.reloadLumoSettings = ReloadLumoModeSettings;
  InstallModeScreens(screens);
}

}  // namespace screens
