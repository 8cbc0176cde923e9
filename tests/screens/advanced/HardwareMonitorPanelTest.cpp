#include "screens/advanced/HardwareMonitorPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/model/NodeTree.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeHii.h"

namespace screens {
namespace {

void FreePanel(PageNode& body) {
  while (PageNode* cell = body.firstChild) {
    RemoveChildNode(&body, cell);
    FreePageTree(cell);
  }
}

TEST(HardwareMonitorPanel, TheLastCellOfAnOddGroupTakesTheWholeLine) {
  fake::FakeFirmware firmware;
  PageNode body;
  BuildHardwareMonitorPanel(&body);
  int narrow = 0, wide = 0, values = 0, wideValues = 0, groups = 0, separators = 0;
  ForEachNode(&body, [&](PageNode* node) {
    narrow += node->itemKey == KEY_MONITOR_LABEL;
    wide += node->itemKey == KEY_MONITOR_WIDE_LABEL;
    values += node->itemKey == KEY_MONITOR_VALUE;
    wideValues += node->itemKey == KEY_MONITOR_WIDE_VALUE;
    groups += node->itemKey == KEY_MONITOR_GROUP;
    separators += node->itemKey == KEY_MONITOR_SEPARATOR;
  });
  // CPU 5, Memory 3 and Voltage 3 cells: each group is odd, so each has one wide cell.
  EXPECT_EQ(groups, 3);
  EXPECT_EQ(separators, 2);  // between the groups only
  EXPECT_EQ(narrow, 8);
  EXPECT_EQ(wide, 3);
  EXPECT_EQ(values, narrow);
  EXPECT_EQ(wideValues, wide);
  FreePanel(body);
}

// Sensor 5 (the core voltage) reads; sensor 12 (the memory's capacity) has nothing to say.
bool Readings(uint32_t sensor, std::u16string& text) {
  if (sensor == 12) return false;
  text = sensor == 5 ? u"0.980 V" : u"x";
  return true;
}

// The panel opens with readings, not with the "N/A" its strings hold until a sensor is read.
TEST(HardwareMonitorPanel, EverySensorIsReadBeforeTheFirstFrame) {
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  std::vector<std::optional<std::u16string>> texts(strings::STR_MONITOR_VALUE_3V3 + 1, u"N/A");
  SetEngineHiiHandle(hii.AddStrings({{"en-US", texts}}));
  InstallBoardInfoTextSource(Readings);
  PageNode body;
  BuildHardwareMonitorPanel(&body);
  InstallBoardInfoTextSource(nullptr);
  EXPECT_EQ(hii.StringAt(EngineHiiHandle(), "en-US", strings::STR_MONITOR_VALUE_CORE_VOLTAGE),
            u"0.980 V");
  EXPECT_EQ(hii.StringAt(EngineHiiHandle(), "en-US", strings::STR_MONITOR_VALUE_MEM_CAPACITY),
            u"N/A");
  SetEngineHiiHandle(nullptr);
  FreePanel(body);
}

}  // namespace
}  // namespace screens
