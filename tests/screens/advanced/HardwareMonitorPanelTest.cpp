#include "screens/advanced/HardwareMonitorPanel.h"

#include <gtest/gtest.h>

#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/model/NodeTree.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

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
  while (PageNode* cell = body.firstChild) {
    RemoveChildNode(&body, cell);
    FreePageTree(cell);
  }
}

}  // namespace
}  // namespace screens
