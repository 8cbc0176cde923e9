// The driver's table must keep the stored form the dispatcher walks.
#include "driver/HookTable.h"

#include <gtest/gtest.h>

namespace {

using Kind = HOOK_TABLE_WORD::Kind;

TEST(BuildTimeHookTable, RowsStandInIdOrderWithAnEntryEachAndCloseTheTable) {
  auto table = BuildTimeHookTable();
  ASSERT_GE(table.size(), 3u);
  uint32_t previous = 0;
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    if (table[i].kind != Kind::Id) continue;
    if (table[i].id != HOOK_TABLE_END) {
      EXPECT_GT(table[i].id, previous) << "row " << i;
      EXPECT_LE(table[i].id, HOOK_SPARE_27);
      previous = table[i].id;
    }
    EXPECT_EQ(table[i + 1].kind, Kind::Entry) << "row " << i;
    EXPECT_NE(table[i + 1].plain, nullptr);
  }
  EXPECT_EQ(table[table.size() - 3].id, HOOK_TABLE_END);
  EXPECT_EQ(table.back().kind, Kind::End);
}

}  // namespace
