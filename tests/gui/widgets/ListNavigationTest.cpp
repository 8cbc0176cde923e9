#include "gui/widgets/ListNavigation.h"

#include <gtest/gtest.h>

namespace gui::widgets {
namespace {

TEST(ListNavigation, ArrowsStopAtTheEndsAndStepsWrap) {
  const ListRows rows{25, false};
  EXPECT_EQ(rows.VisibleRows(), 10);
  EXPECT_EQ(MoveInList(rows, 0, ListMove::kUp), 0);
  EXPECT_EQ(MoveInList(rows, 9, ListMove::kDown), 10);
  EXPECT_EQ(MoveInList(rows, 24, ListMove::kDown), 24);
  EXPECT_EQ(MoveInList(rows, 3, ListMove::kLast), 24);
  EXPECT_EQ(MoveInList(rows, 24, ListMove::kNext), 0);
  EXPECT_EQ(MoveInList(rows, 0, ListMove::kPrevious), 24);
}

TEST(ListNavigation, AStatusMarkerIsNoRow) {
  const ListRows rows{3, true};
  EXPECT_EQ(rows.RowCount(), 2);
  EXPECT_FALSE(rows.HasRow(2));
  EXPECT_EQ(MoveInList(rows, 1, ListMove::kDown), 1);
  EXPECT_EQ(MoveInList(rows, 1, ListMove::kNext), 0);
  EXPECT_EQ(MoveInList(rows, 0, ListMove::kLast), 1);
  // A value naming the marker steps into the rows, never onto the marker.
  EXPECT_EQ(MoveInList(rows, 2, ListMove::kNext), 0);
  EXPECT_EQ(MoveInList(rows, 2, ListMove::kPrevious), 1);
  EXPECT_EQ(MoveInList(rows, 2, ListMove::kUp), 1);
}

TEST(ListNavigation, AnEmptyListMovesNowhere) {
  const ListRows rows{0, false};
  for (ListMove move : {ListMove::kUp, ListMove::kDown, ListMove::kFirst, ListMove::kLast,
                        ListMove::kNext, ListMove::kPrevious}) {
    EXPECT_EQ(MoveInList(rows, 0, move), 0);
  }
}

}  // namespace
}  // namespace gui::widgets
