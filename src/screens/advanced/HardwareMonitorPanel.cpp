#include "screens/advanced/HardwareMonitorPanel.h"

#include <array>
#include <span>

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/Widget.h"
#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/AttributeList.h"
#include "screens/model/HiiStringFormat.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

using namespace gui::widgets;

struct HardwareMonitorRow {
  uint32_t sensorId;
  uint16_t label;
  uint16_t value;
};

// In the order the sensors are read.
constexpr HardwareMonitorRow kRows[] = {
    {2, strings::STR_MONITOR_FREQUENCY, strings::STR_MONITOR_VALUE_CPU_FREQ},
    {6, strings::STR_MONITOR_TEMPERATURE, strings::STR_MONITOR_VALUE_CPU_TEMP},
    {3, strings::STR_MONITOR_APU_FREQ, strings::STR_MONITOR_VALUE_APU_FREQ},
    {5, strings::STR_MONITOR_CORE_VOLTAGE, strings::STR_MONITOR_VALUE_CORE_VOLTAGE},
    {4, strings::STR_MONITOR_RATIO, strings::STR_MONITOR_VALUE_RATIO},
    {9, strings::STR_MONITOR_FREQUENCY, strings::STR_MONITOR_VALUE_MEM_FREQ},
    {10, strings::STR_MONITOR_VOLTAGE, strings::STR_MONITOR_VALUE_MEM_VOLTAGE},
    {12, strings::STR_MONITOR_CAPACITY, strings::STR_MONITOR_VALUE_MEM_CAPACITY},
    {15, strings::STR_MONITOR_12V, strings::STR_MONITOR_VALUE_12V},
    {14, strings::STR_MONITOR_5V, strings::STR_MONITOR_VALUE_5V},
    {13, strings::STR_MONITOR_3V3, strings::STR_MONITOR_VALUE_3V3},
};
constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// The groups as the panel shows them: their title and their rows, by index in kRows.
struct MonitorGroup {
  uint16_t title;
  uint8_t rows[5];
  uint8_t count;
};
constexpr MonitorGroup kGroups[] = {
    {strings::STR_MONITOR_CPU, {0, 1, 2, 4, 3}, 5},
    {strings::STR_MONITOR_MEMORY, {5, 6, 7}, 3},
    {strings::STR_MONITOR_VOLTAGE_GROUP, {8, 9, 10}, 3},
};

// Geometry of the 1024 x 768 design, inside the 178-wide body.
constexpr int32_t kInset = 8;
constexpr int32_t kTitleBottom = 38;
constexpr int32_t kGroupTitleHeight = 22;
constexpr int32_t kCellWidth = 78;
constexpr int32_t kWideCellWidth = 156;
constexpr int32_t kCellHeight = 40;
constexpr int32_t kLabelHeight = 16;
constexpr int32_t kGroupGap = 8;
constexpr uint32_t kLabelGrey = 0xFF9FA0A0;
constexpr uint32_t kValueWhite = 0xFFFFFFFF;
constexpr uint32_t kTitleAccent = 0xFF1CECFE;
constexpr uint32_t kSeparator = 0xFF3A3F46;

BoardInfoTextSource gSource = nullptr;
size_t gCursor = 0;
bool gEveryCellRead = false;
// The value cell of each row, in the order of kRows.
std::array<PageNode*, kRowCount> gValueNodes{};

// A text node at a place of the body; its style is a list of its own.
PageNode* TextNode(PageNode* body, uint16_t stringId, uint32_t key, int32_t x, int32_t y,
                   int32_t width, int32_t height, uint32_t colour, int32_t size) {
  auto* item = new PageItem{};
  item->kind = ITEM_CAPTION;
  GiveLayoutData<LayoutItemData>(*item)->value = stringId;
  auto* node = new PageNode{};
  node->item = item;
  node->layoutType = stringId != 0 ? LAYOUT_TYPE_LABEL : LAYOUT_TYPE_LINE;
  node->valueType = stringId != 0 ? VALUE_TYPE_STRING : 0;
  node->itemKey = key;
  node->refreshLevel = REFRESH_VALUE;
  const LayoutAttributeRow style[] = {
      AttrInt(key, ATTR_X, x),
      AttrInt(key, ATTR_Y, y),
      AttrInt(key, ATTR_WIDTH, width),
      AttrInt(key, ATTR_HEIGHT, height),
      AttrColor(key, ATTR_TEXT_COLOR, colour),
      AttrInt(key, ATTR_FONT_SIZE, size),
      AttrEnd(key),
  };
  BuildAttributeList(node->attributes, style);
  AppendChildNode(body, node);
  return node;
}

// Every sensor is read once before the panel's first frame, so that its cells open with
// readings; the ticks then renew one cell at a time.
void TakeFirstReadings() {
  if (gSource == nullptr) return;
  for (const HardwareMonitorRow& row : kRows) {
    std::u16string text;
    if (gSource(row.sensorId, text))
      SetHiiStringF(EngineHiiHandle(), row.value, u"%s", text.c_str());
  }
}

}  // namespace

void InstallBoardInfoTextSource(BoardInfoTextSource source) { gSource = source; }

void BuildHardwareMonitorPanel(PageNode* body) {
  if (body == nullptr) return;
  int32_t y = kTitleBottom;
  bool first = true;
  for (const MonitorGroup& group : kGroups) {
    if (!first) {
      TextNode(body, 0, KEY_MONITOR_SEPARATOR, kInset, y, kWideCellWidth, 1, kSeparator, 0);
      y += kGroupGap;
    }
    first = false;
    TextNode(body, group.title, KEY_MONITOR_GROUP, kInset, y, kWideCellWidth, kGroupTitleHeight,
             kTitleAccent, 14);
    y += kGroupTitleHeight;
    for (uint8_t n = 0; n < group.count; ++n) {
      const HardwareMonitorRow& row = kRows[group.rows[n]];
      // The last cell of an odd group takes the whole line.
      const bool wide = n + 1 == group.count && group.count % 2 == 1;
      const int32_t x = kInset + (n % 2) * kCellWidth;
      const int32_t width = wide ? kWideCellWidth : kCellWidth;
      TextNode(body, row.label, wide ? KEY_MONITOR_WIDE_LABEL : KEY_MONITOR_LABEL, x, y, width,
               kLabelHeight, kLabelGrey, 12);
      gValueNodes[group.rows[n]] =
          TextNode(body, row.value, wide ? KEY_MONITOR_WIDE_VALUE : KEY_MONITOR_VALUE, x,
                   y + kLabelHeight, width, kCellHeight - kLabelHeight, kValueWhite, 14);
      if (n % 2 == 1 || wide) y += kCellHeight;
    }
    y += kGroupGap;
  }
  TakeFirstReadings();
  gCursor = 0;
  gEveryCellRead = false;
}

namespace {

void ShowReading(size_t index) {
  std::u16string text;
  if (gSource == nullptr || !gSource(kRows[index].sensorId, text)) return;
  // The reading goes straight to its cell; the caption string keeps "N/A" for a sensor that has
  // none.
  PageNode* cell = gValueNodes[index];
  if (cell == nullptr || cell->widget == nullptr) return;
  cell->widget->SetValueType(VALUE_TYPE_STRING);
  cell->widget->SetText(ValueBuffer::FromText(text));
}

}  // namespace

void OnHardwareMonitorTick(PageNode* body) {
  if (body == nullptr) return;
  if (gui::CApplication::Instance().leftDown != 0) return;  // not while a press is under way
  // The first tick reads every sensor, so that no cell waits a whole round behind "N/A"; after
  // it one sensor is read a tick, in turn.
  if (!gEveryCellRead) {
    for (size_t index = 0; index < kRowCount; ++index) ShowReading(index);
    gEveryCellRead = true;
    return;
  }
  if (gCursor >= kRowCount) gCursor = 0;
  ShowReading(gCursor++);
}

}  // namespace screens
