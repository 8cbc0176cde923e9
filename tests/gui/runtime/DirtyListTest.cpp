#include "gui/runtime/DirtyList.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

using canvas::Rect;

const Rect kScreen{0, 0, 1024, 768};

TEST(DirtyList, TheSameAreaTwiceIsOneEntryAndTouchingEdgesStaySeparate) {
  DirtyList list;
  EXPECT_TRUE(list.Add({10, 10, 50, 50}, kScreen));
  EXPECT_TRUE(list.Add({10, 10, 50, 50}, kScreen));
  EXPECT_EQ(list.Count(), 1);
  list.Add({50, 10, 90, 50}, kScreen);  // shares the edge x = 50
  EXPECT_EQ(list.Count(), 2);
}

TEST(DirtyList, ABridgingRectangleMergesBothNeighboursIntoTheFirst) {
  DirtyList list;
  list.Add({0, 0, 10, 10}, kScreen);   // A
  list.Add({20, 0, 30, 10}, kScreen);  // C
  list.Add({5, 2, 25, 8}, kScreen);    // B overlaps both
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Rects()[0], (Rect{0, 0, 30, 10}));
  EXPECT_TRUE(list.Rects()[1].IsEmpty());
}

TEST(DirtyList, AGrownEntryAlsoAbsorbsEntriesItOnlyReachesAfterALaterMerge) {
  DirtyList list;
  list.Add({50, 0, 60, 10}, kScreen);   // B
  list.Add({76, 0, 79, 5}, kScreen);    // C: apart from B and from the new rectangle
  list.Add({70, 20, 80, 30}, kScreen);  // E
  // Merges into B, then takes in E, and only then covers C: C must go too, or its pixels
  // would be painted twice.
  list.Add({55, 5, 75, 25}, kScreen);
  size_t live = 0;
  for (const Rect& r : list.Rects()) {
    if (r.IsEmpty()) continue;
    ++live;
    EXPECT_EQ(r, (Rect{50, 0, 80, 30}));
  }
  EXPECT_EQ(live, 1u);
}

TEST(DirtyList, OffScreenAreasRecordNothingAndTheFortyFirstEntryTakesTheWholeScreen) {
  DirtyList list;
  EXPECT_FALSE(list.Add({-50, -50, 0, 0}, kScreen));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Add({1000, 700, 1100, 800}, kScreen));
  EXPECT_EQ(list.Rects()[0], (Rect{1000, 700, 1024, 768}));
  list.Clear();
  for (int i = 0; i < 40; ++i) {
    const auto x = static_cast<float>(i * 20);
    list.Add({x, 0, x + 10, 10}, kScreen);
  }
  EXPECT_EQ(list.Count(), 40);
  list.Add({0, 100, 10, 110}, kScreen);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Rects()[0], kScreen);
}

}  // namespace
}  // namespace gui
