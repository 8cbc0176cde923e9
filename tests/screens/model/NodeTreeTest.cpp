#include "screens/model/NodeTree.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/model/AttributeList.h"

namespace screens {
namespace {

constexpr LayoutRow R(int32_t id) { return {.parentId = 1, .nodeId = id}; }

std::vector<int32_t> Ids(const LayoutRow* rows, uint32_t capacity) {
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < capacity && rows[i].nodeId != 0; ++i) ids.push_back(rows[i].nodeId);
  return ids;
}

TEST(NodeTreeTest, ChildrenLinkInOrderAndUnlink) {
  PageNode parent, a, b, c;
  EXPECT_EQ(AppendChildNode(&parent, &a), nullptr);
  EXPECT_EQ(AppendChildNode(&parent, &b), &a);
  EXPECT_EQ(AppendChildNode(&parent, &c), &b);
  RemoveChildNode(&parent, &b);
  EXPECT_EQ(parent.firstChild, &a);
  EXPECT_EQ(a.nextSibling, &c);
  EXPECT_EQ(c.previousSibling, &a);
  EXPECT_EQ(b.parent, nullptr);
  RemoveChildNode(&parent, &a);
  EXPECT_EQ(parent.firstChild, &c);
  EXPECT_EQ(c.previousSibling, nullptr);
}

TEST(NodeTreeTest, FindByKeySkipsTheRootFindByItemDoesNot) {
  PageItem rootItem, leafItem;
  PageNode root{.item = &rootItem, .itemKey = 3};
  PageNode mid{.itemKey = 4};
  PageNode leaf{.item = &leafItem, .itemKey = 3};
  AppendChildNode(&root, &mid);
  AppendChildNode(&mid, &leaf);
  EXPECT_EQ(FindNodeByKey(&root, 3), &leaf);
  EXPECT_EQ(FindNodeByKey(&root, 9), nullptr);
  EXPECT_EQ(FindNodeByItem(&rootItem, &root), &root);
  EXPECT_EQ(FindNodeByItem(&leafItem, &root), &leaf);
  EXPECT_EQ(FindNodeByItem(nullptr, &root), nullptr);  // mid has no item: no match
}

TEST(NodeTreeTest, RemoveLayoutRowClosesTheGapAndCounts) {
  LayoutRow rows[6] = {R(1), R(2), R(3), R(4), {}, {}};
  uint32_t capacity = 6;
  EXPECT_EQ(RemoveLayoutRow(rows, capacity, 2), EFI_SUCCESS);
  EXPECT_EQ(Ids(rows, 6), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(capacity, 4u);
  EXPECT_EQ(RemoveLayoutRow(rows, capacity, 77), EFI_SUCCESS);  // absent: rows stay
  EXPECT_EQ(Ids(rows, 6), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(capacity, 4u);
  // A full table without a terminator: the last row is freed.
  LayoutRow full[3] = {R(1), R(2), R(3)};
  uint32_t fullCapacity = 3;
  EXPECT_EQ(RemoveLayoutRow(full, fullCapacity, 1), EFI_SUCCESS);
  EXPECT_EQ(Ids(full, 3), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(full[2].nodeId, 0);
  uint32_t zero = 0;
  EXPECT_EQ(RemoveLayoutRow(rows, zero, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(RemoveLayoutRow(nullptr, capacity, 1), EFI_INVALID_PARAMETER);
}

TEST(NodeTreeTest, FreePageTreeKeepsSharedItems) {
  static int released = 0;
  released = 0;
  auto release = [](void*) { ++released; };
  auto* root = new PageNode{.item = new PageItem{}};
  auto* picker = new PageNode{.item = new PageItem{}, .nodeId = kSharedPickerNodeId};
  auto* shared = new PageNode{.item = new PageItem{}};
  auto* plain = new PageNode{.item = new PageItem{}};
  shared->item->kind = ITEM_SHARED_RECORD;
  PageItem* pickerItem = picker->item;
  PageItem* sharedItem = shared->item;
  static int record = 0;
  plain->item->sourceRecord = &record;
  plain->item->releaseSource = release;
  AppendAttribute(plain->attributes, 301, 4, nullptr);
  AppendChildNode(root, picker);
  AppendChildNode(root, shared);
  AppendChildNode(shared, plain);
  FreePageTree(root);
  EXPECT_EQ(released, 1);
  delete pickerItem;  // still alive: owned by the trees that share it
  delete sharedItem;
}

}  // namespace
}  // namespace screens
