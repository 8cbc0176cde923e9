#include "screens/frontpage/FrontPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gui/widgets/VerticalDragListContainer.h"
#include "platform/uefi/Guids.h"
#include "screens/frontpage/BootOrderPage.h"
#include "screens/lumo/BootDeviceClass.h"
#include "screens/model/NodeTree.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

using Order = std::vector<uint16_t>;

Order AsOrder(const FrontPageOrder& order) { return {order.begin(), order.end()}; }

Order StoredWords(const fake::Variable* variable) {
  Order words(variable->data.size() / 2);
  std::memcpy(words.data(), variable->data.data(), words.size() * 2);
  return words;
}

std::vector<uint8_t> Bytes(const Order& words) {
  std::vector<uint8_t> bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// Whatever was stored, every button is shown once and nothing past five entries is read.
TEST(FrontPageOrderTest, EveryButtonIsShownOnceWhateverWasStored) {
  const struct {
    const char* what;
    Order stored;
    Order shown;
  } cases[] = {
      {"nothing stored", {}, {5, 6, 7, 8, 9}},
      {"a full arrangement", {9, 5, 8, 6, 7}, {9, 5, 8, 6, 7}},
      {"too few entries", {8, 6}, {8, 6, 5, 7, 9}},
      {"rows that are no button", {0, 4, 9, 10, 0xFFFF}, {9, 5, 6, 7, 8}},
      {"a repeated entry", {7, 7, 7, 5, 6}, {7, 5, 6, 8, 9}},
      {"more entries than buttons", {6, 5, 4, 3, 2, 9, 8, 7}, {6, 5, 7, 8, 9}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AsOrder(ArrangeFrontPageButtons(c.stored)), c.shown) << c.what;
}

// A drop is kept until the save writes it, once; a report that does not name every button once
// changes nothing, and there is nothing to write without a drop.
TEST(FrontPageOrderTest, TheSaveWritesTheDroppedOrderOnce) {
  fake::FakeFirmware firmware;
  SaveFrontPageLayoutOrder();
  EXPECT_EQ(firmware.GetVariable(FP_LAYOUT_ORDER_NAME, FP_LAYOUT_ORDER_GUID), nullptr);

  EXPECT_FALSE(TakeFrontPageDrop(Order{9, 9, 5, 6, 7}));
  EXPECT_FALSE(TakeFrontPageDrop(Order{9, 8, 7, 6}));
  SaveFrontPageLayoutOrder();
  EXPECT_EQ(firmware.GetVariable(FP_LAYOUT_ORDER_NAME, FP_LAYOUT_ORDER_GUID), nullptr);

  ASSERT_TRUE(TakeFrontPageDrop(Order{9, 8, 7, 6, 5}));
  SaveFrontPageLayoutOrder();
  const fake::Variable* stored = firmware.GetVariable(FP_LAYOUT_ORDER_NAME, FP_LAYOUT_ORDER_GUID);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->attributes, 7u);
  EXPECT_EQ(StoredWords(stored), (Order{9, 8, 7, 6, 5}));  // five buttons, ten bytes

  // A second save in the same boot has nothing new: the stored order stays as it is.
  firmware.SetVariable(FP_LAYOUT_ORDER_NAME, FP_LAYOUT_ORDER_GUID, Bytes({5, 6, 7, 8, 9}));
  SaveFrontPageLayoutOrder();
  EXPECT_EQ(StoredWords(firmware.GetVariable(FP_LAYOUT_ORDER_NAME, FP_LAYOUT_ORDER_GUID)),
            (Order{5, 6, 7, 8, 9}));
}

TEST(BootPageDropTest, OnlyTheListedNumbersInAnotherOrderAreTaken) {
  const Order listed = {3, 1, 2};
  EXPECT_EQ(TakeBootOrderDrop(listed, Order{2, 1, 3}), (Order{2, 1, 3}));
  EXPECT_TRUE(TakeBootOrderDrop(listed, Order{2, 1}).empty());
  EXPECT_TRUE(TakeBootOrderDrop(listed, Order{2, 1, 9}).empty());
  EXPECT_TRUE(TakeBootOrderDrop(listed, Order{2, 2, 3}).empty());
}

constexpr uint32_t kEntriesKey = 0x10006;

std::vector<uint16_t> ListedNumbers() {
  std::vector<uint16_t> numbers;
  PageNode* list = FindNodeByKey(BootOrderPageRoot(), kEntriesKey);
  for (PageNode* entry = list != nullptr ? list->firstChild : nullptr; entry != nullptr;
       entry = entry->nextSibling)
    numbers.push_back(static_cast<const BootEntryData*>(entry->item->Layout())->optionNumber);
  return numbers;
}

void Drop(const Order& order) {
  PageNode* list = FindNodeByKey(BootOrderPageRoot(), kEntriesKey);
  ASSERT_NE(list, nullptr);
  gui::widgets::DRAG_ORDER report{order.data(), static_cast<uint32_t>(order.size())};
  list->item->Layout()->onValue(list->item, &report);
}

// The page lists every number of BootOrder, hidden options too; only a drop of the listed
// numbers gives the order that its question writes, and it is handed over once.
TEST(BootPageTest, ListsTheBootOrderAndHandsOverTheDraggedOne) {
  fake::FakeFirmware firmware;
  ASSERT_TRUE(BuildBootOrderScreen());
  EXPECT_EQ(BuildBootOrderEntries(), EFI_NOT_FOUND);
  EXPECT_TRUE(ListedNumbers().empty());

  firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, Bytes({3, 1, 2}));
  ASSERT_EQ(BuildBootOrderEntries(), EFI_SUCCESS);
  EXPECT_EQ(ListedNumbers(), (Order{3, 1, 2}));
  EXPECT_TRUE(TakeBootPageOrder().empty());

  Drop({9, 1, 2});  // a number that is not listed: refused
  EXPECT_TRUE(TakeBootPageOrder().empty());
  Drop({2, 3, 1});
  EXPECT_EQ(TakeBootPageOrder(), (Order{2, 3, 1}));
  EXPECT_TRUE(TakeBootPageOrder().empty());
}

}  // namespace
}  // namespace screens
