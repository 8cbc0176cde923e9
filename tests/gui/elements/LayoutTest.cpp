/*
 * Checks how stack and tree layouts place children and how relinking restores the sibling order.
 * Being a child and being a layout item are separate: Box makes an element a child, and
 * AddToLayout adds it to the layout's item list. The positions follow from margins, spacing and
 * the sizes of the items that take part, while LinkFocusChain puts the children back into item
 * order.
 */
#include <gtest/gtest.h>

#include "gui/elements/StackLayout.h"
#include "gui/elements/TreeLayout.h"
#include "gui/runtime/UpdateQueue.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

class Layouts : public ElementFixture {
 protected:
  // A parent with the layout, and children of the given heights added through the layout.
  CElement* Column(CLayout* layout, std::initializer_list<int32_t> heights) {
    CElement* parent = Box(root_, 0, 0, 100, 80, 0);
    parent->SetLayout(layout);
    // The parent now holds the layout, so a caller may go on using its pointer only while that
    // parent lives.
    layout->Release();
    for (int32_t h : heights) {
      CElement* child = Box(parent, 5, 0, 10, h, 0);
      parent->AddToLayout(child);
    }
    return parent;
  }
  static std::vector<int32_t> Ys(const CElement* parent) {
    std::vector<int32_t> ys;
    for (CElement* c = parent->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
      ys.push_back(c->GetY());
    }
    return ys;
  }
  // Counts siblings in their present order, not in item order, and returns null past the end.
  static CElement* Child(const CElement* parent, int index) {
    CElement* c = parent->GetFirstChild();
    while (index-- > 0 && c != nullptr) c = c->GetNextSibling();
    return c;
  }
};

TEST_F(Layouts, AStackClosesTheGapsOfHiddenAndExcludedChildren) {
  CElement* column = Column(new CStackLayout(STACK_VERTICAL, 3, 2), {10, 20, 30, 40});
  // Starts at the margin of 3 and adds each height and the gap of 2: 3 + 10 + 2 = 15, 15 + 20 + 2
  // = 37, 37 + 30 + 2 = 69.
  EXPECT_EQ(Ys(column), (std::vector<int32_t>{3, 15, 37, 69}));
  Child(column, 1)->SetVisible(false);
  Child(column, 2)->SetExcludeFromLayout(true);
  column->Relayout();
  EXPECT_EQ(Child(column, 0)->GetY(), 3);
  // With the two middle children left out, the last one takes the place right after the first: 3 +
  // 10 + 2.
  EXPECT_EQ(Child(column, 3)->GetY(), 15);
  for (CElement* c = column->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    EXPECT_EQ(c->GetX(), 5) << "a vertical stack leaves x alone";
  }
}

TEST_F(Layouts, ARowMovesOnlyAlongX) {
  CElement* row = Column(new CStackLayout(STACK_HORIZONTAL, 0, 1), {10, 20});
  EXPECT_EQ(Child(row, 0)->GetX(), 0);
  // Box makes these children 10 px wide, and the gap is 1; the heights of 10 and 20 play no part.
  EXPECT_EQ(Child(row, 1)->GetX(), 11);
  EXPECT_EQ(Ys(row), (std::vector<int32_t>{0, 0}));
}

// A removed child must leave the item list: relinking would otherwise put the freed element
// back into the tree.
TEST_F(Layouts, ARemovedChildLeavesTheFocusOrder) {
  auto* stack = new CStackLayout(STACK_VERTICAL, 0, 0);
  CElement* column = Column(stack, {10, 10, 10});
  CElement* first = Child(column, 0);
  CElement* last = Child(column, 2);
  column->RemoveChild(Child(column, 1));
  ASSERT_EQ(stack->ItemCount(), 2u);
  column->LowerChild(last);  // out of item order, as a raise by the screens leaves it
  stack->LinkFocusChain(column);
  EXPECT_EQ(column->GetFirstChild(), first);
  EXPECT_EQ(first->GetNextSibling(), last);
  EXPECT_EQ(column->GetLastChild(), last);
  // Only the first item's 10 px lie above it now; the removed one leaves no gap.
  EXPECT_EQ(last->GetY(), 10);
}

// The title of a tree node is a child of the body but no item: relinking keeps it in front.
TEST_F(Layouts, RelinkingKeepsChildrenThatAreNoItemsInFront) {
  auto* tree = new CTreeLayout;
  CElement* body = Box(root_, 0, 0, 100, 80, 0);
  // Never passed to AddToLayout, so the layout does not count it among its two items.
  CElement* title = Box(body, 0, 0, 50, 23, 0);
  body->SetLayout(tree);
  tree->Release();
  CElement* a = Box(body, 0, 0, 50, 20, 0);
  body->AddToLayout(a);
  CElement* b = Box(body, 0, 0, 50, 20, 0);
  body->AddToLayout(b);
  body->LowerChild(b);
  tree->LinkFocusChain(body);
  EXPECT_EQ(body->GetFirstChild(), title);
  EXPECT_EQ(title->GetNextSibling(), a);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(tree->ChildCount(), 2);
}

TEST_F(Layouts, ATreeIndentsItsRowsAndMeasuresWhatTheyCover) {
  auto* tree = new CTreeLayout;
  tree->SetIndent(4);
  tree->SetTopMargin(4);
  tree->SetSpacing(2);
  CElement* body = Column(tree, {23});
  // The row's 23 px and the top margin of 4 counted above and below: 4 + 23 + 4.
  EXPECT_EQ(tree->ContentHeight(), 31);
  EXPECT_EQ(body->GetFirstChild()->GetX(), 24);
  EXPECT_EQ(body->GetFirstChild()->GetY(), 4);
  CElement* second = Box(body, 0, 0, 10, 20, 0);
  body->AddToLayout(second);
  // 4 + 23 + 2: margin, first row and spacing.
  EXPECT_EQ(second->GetY(), 29);
  EXPECT_EQ(tree->ContentHeight(), 45 + 8);
  body->GetFirstChild()->SetVisible(false);
  second->SetVisible(false);
  // With no visible row the margins drop out too, so the height is 0 and not 8.
  EXPECT_EQ(tree->ContentHeight(), 0);
}

}  // namespace
}  // namespace gui::test
