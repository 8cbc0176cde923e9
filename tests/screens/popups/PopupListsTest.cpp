#include <gtest/gtest.h>

#include <vector>

#include "screens/popups/BootMenuPopup.h"
#include "screens/popups/SelectionBox.h"

namespace screens {
namespace {

POST_SELECTION_ITEM Entry(uint16_t label, uint8_t kind = POST_SELECTION_SELECTABLE) {
  POST_SELECTION_ITEM item{};
  item.labelId = label;
  item.kind = kind;
  return item;
}

TEST(SelectionOrderTest, EachShownEntryKeepsItsOwnIndex) {
  // Two entries share a caption: each maps back to itself, never to the first of the two.
  std::vector<POST_SELECTION_ITEM> items = {Entry(40), Entry(kUnchoosableCaption), Entry(40),
                                            Entry(41, POST_SELECTION_HOT_KEY_CLOSES), Entry(42)};
  EXPECT_EQ(OrderSelection(items), (std::vector<uint16_t>{0, 2, 4}));
  // The unchoosable caption is marked in the caller's array.
  EXPECT_EQ(items[1].kind, POST_SELECTION_HOT_KEY_CHOICE);
  EXPECT_EQ(items[0].kind, POST_SELECTION_SELECTABLE);
}

TEST(SelectionOrderTest, NothingChoosableShowsNothing) {
  std::vector<POST_SELECTION_ITEM> items = {Entry(kUnchoosableCaption),
                                            Entry(7, POST_SELECTION_HOT_KEY_CHOICE)};
  EXPECT_TRUE(OrderSelection(items).empty());
}

TEST(BootMenuTest, APositionNamesTheBootableEntryShownThere) {
  const std::vector<uint8_t> disabled = {1, 0, 1, 0, 0};
  EXPECT_EQ(BootEntryAtPosition(disabled, 0), 1);
  EXPECT_EQ(BootEntryAtPosition(disabled, 1), 3);
  EXPECT_EQ(BootEntryAtPosition(disabled, 2), 4);
  EXPECT_EQ(BootEntryAtPosition(disabled, 3), disabled.size());
  // Any number of entries that cannot be booted.
  std::vector<uint8_t> many(300, 1);
  many[299] = 0;
  EXPECT_EQ(BootEntryAtPosition(many, 0), 299);
}

}  // namespace
}  // namespace screens
