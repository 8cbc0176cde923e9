// A tree of nodes in a scrolling list: expanding and collapsing by key and pointer, the walk
// through the visible tree, the list scrolling the focused node into its viewport, and a node
// that goes leaving no trace. One test writes what it drew to tree-list.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/Label.h"
#include "gui/widgets/ScrollView.h"
#include "gui/widgets/TreeNodeContainer.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalListContainer.h"
#include "tests/gui/widgets/PngWriter.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

// Arbitrary but distinct ids for the two expander pictures.
constexpr uint16_t kCollapsedIcon = 41;
constexpr uint16_t kExpandedIcon = 42;
// The height of one title row, the unit in which the tests count heights and scroll positions.
constexpr int32_t kRow = CTreeNodeContainer::kTitleHeight;

// Builds trees in a list of 200 by 150 and moves through them by key, click and drag. Padding is
// set to zero on the list and the nodes, so positions come out as whole rows.
class TreeListTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    list_ = Make<CVerticalListContainer>(0, 0, 200, 150);
    list_->frame.paddingX = list_->frame.paddingY = 0;
    // The padding is written straight into the frame, so the size handlers are called by hand to
    // lay the client area out again.
    list_->OnWidthChanged();
    list_->OnHeightChanged();
  }
  // The typefaces and their glyphs live in this test's pool.
  void TearDown() override {
    WidgetFixture::TearDown();
    ResetFontTable();
  }
  // A node of the list, or of `parent`, titled `title`; expandable when it is to have children.
  CTreeNodeContainer* Node(const std::u16string& title, CTreeNodeContainer* parent = nullptr,
                           bool expandable = false) {
    // A child goes into its parent's client element, not beside it, so it is laid out, hidden and
    // moved together with the parent.
    CElement* under = parent != nullptr ? parent->GetClientElement() : list_->GetClientElement();
    auto* node = new CTreeNodeContainer(under);
    CElement* e = node->GetElement();
    e->SetWidth(200);
    // Lets the node grow by its children's rows when it expands; a fixed height would leave the
    // following nodes where they are.
    e->SetAutoHeight(true);
    node->frame.paddingX = node->frame.paddingY = 0;
    AttributeList attributes;
    attributes.Int(ATTR_FONT_SIZE, 14)
        .Byte(ATTR_EXPANDABLE, expandable ? 1 : 0)
        .U16(ATTR_COLLAPSED_ICON, kCollapsedIcon)
        .U16(ATTR_EXPANDED_ICON, kExpandedIcon);
    node->ApplyAttributes(attributes.Head());
    node->SetFocusable(true);
    node->SetValueType(VALUE_TYPE_STRING);
    node->SetText(ValueBuffer::FromText(title));
    node->SetState(WIDGET_STATE_NORMAL);
    node->OnWidthChanged();
    // The element tree keeps the node now. nodes_ holds borrowed pointers in order of creation,
    // and an entry must not be used once its element is removed.
    node->Release();
    nodes_.push_back(node);
    return node;
  }
  // Eight top nodes; the third has three children, the second child of which has one. In
  // nodes_: 0 to 2 the first three, 3 to 6 Child 0, Child 1, its grandchild and Child 2, then
  // the rest.
  void BuildTree() {
    for (int i = 0; i < 8; ++i) {
      CTreeNodeContainer* top = Node(u"Node " + std::u16string(1, u'0' + i), nullptr, i == 2);
      // Only the third top node gets children. They are created before the loop goes on, which is
      // why Node 3 ends up at index 7.
      if (i != 2) continue;
      for (int c = 0; c < 3; ++c) {
        CTreeNodeContainer* child = Node(u"Child " + std::u16string(1, u'0' + c), top, c == 1);
        if (c == 1) Node(u"Grandchild", child);
      }
    }
    Settle();
  }
  // Runs several passes, so that layout or scrolling set off by one of them has been carried
  // through before a test reads positions.
  void Settle() {
    for (int i = 0; i < 4; ++i) Pass();
  }
  CTreeNodeContainer* FocusedNode() { return AsTreeNode(Focused()); }
  std::u16string FocusedTitle() {
    CTreeNodeContainer* node = FocusedNode();
    return node != nullptr ? std::u16string(node->Title()->Text()) : u"(none)";
  }
  void Key(uint64_t code) {
    // Stops here if the focus is not on a tree node, where the next line would go through a null
    // pointer. A fatal assertion needs a function returning void, and it leaves only this helper,
    // not the calling test.
    ASSERT_NE(FocusedNode(), nullptr);
    FocusedNode()->OnKey(code);
    Settle();
  }
  // Whether the node's title row lies inside the list's viewport.
  bool InView(const CTreeNodeContainer* node) {
    // Compares absolute positions, so scrolling is taken into account. A row cut off at either
    // edge does not count as in view.
    const CElement* viewport = list_->Client();
    const int32_t top = node->GetElement()->GetAbsoluteY();
    return top >= viewport->GetAbsoluteY() &&
           top + kRow <= viewport->GetAbsoluteY() + viewport->GetHeight();
  }

  CVerticalListContainer* list_ = nullptr;
  std::vector<CTreeNodeContainer*> nodes_;
};

TEST_F(TreeListTest, DownWalksTheVisibleTreeAndTheListFollowsTheFocus) {
  BuildTree();
  CTreeNodeContainer* third = nodes_[2];
  EXPECT_FALSE(nodes_[3]->GetElement()->GetVisible()) << "children start collapsed away";
  // Right opens the node that receives it, whether or not it has the focus; the focus is placed on
  // Node 0 only afterwards.
  third->OnKey(KEYCODE_RIGHT);
  nodes_[4]->OnKey(KEYCODE_RIGHT);  // Child 1 shows the grandchild
  Settle();
  CApplication::Instance().SetFocus(nodes_[0]->GetElement());
  Settle();
  // The titles reached by each Down in turn, starting below Node 0. Children come directly after
  // their parent and before its next sibling.
  const std::vector<std::u16string> order = {u"Node 1",     u"Node 2",  u"Child 0", u"Child 1",
                                             u"Grandchild", u"Child 2", u"Node 3",  u"Node 4",
                                             u"Node 5",     u"Node 6",  u"Node 7"};
  for (const std::u16string& title : order) {
    Key(KEYCODE_DOWN);
    EXPECT_EQ(FocusedTitle(), title);
    EXPECT_TRUE(InView(FocusedNode())) << "scrolled into view";
  }
  EXPECT_LT(list_->Content()->GetY(), 0) << "the list scrolled";
  Key(KEYCODE_DOWN);
  EXPECT_EQ(FocusedTitle(), u"Node 7") << "the end does not wrap";
  gui::test::WritePng(CDisplay::Instance().ScreenBitmap(), "tree-list.png");
  // Back up: into the last visible node of an expanded sibling, and from a first child to its
  // parent.
  for (int i = 0; i < 5; ++i) Key(KEYCODE_UP);
  // From Node 7 five steps up pass Nodes 6, 5, 4 and 3 and then enter the open Node 2 at its last
  // child.
  EXPECT_EQ(FocusedTitle(), u"Child 2");
  Key(KEYCODE_UP);
  EXPECT_EQ(FocusedTitle(), u"Grandchild");
  // These two steps go from the grandchild to its parent Child 1, then to Child 0.
  Key(KEYCODE_UP);
  Key(KEYCODE_UP);
  EXPECT_EQ(FocusedTitle(), u"Child 0");
  Key(KEYCODE_UP);
  EXPECT_EQ(FocusedTitle(), u"Node 2");
  EXPECT_TRUE(InView(FocusedNode()));
}

TEST_F(TreeListTest, TheExpanderColumnTogglesAndDisabledChildrenStayHidden) {
  BuildTree();
  CTreeNodeContainer* third = nodes_[2];
  nodes_[6]->SetState(WIDGET_STATE_DISABLED);  // Child 2
  const int32_t collapsed = third->GetElement()->GetHeight();
  // The expander column reaches up to and including x = 20; one pixel further the click belongs to
  // the title and must not toggle the node.
  third->OnClick(21, 5, 0, nullptr);
  Settle();
  EXPECT_FALSE(third->Expanded()) << "column 21 is the title's";
  third->OnClick(20, 5, 0, nullptr);
  Settle();
  EXPECT_TRUE(third->Expanded());
  EXPECT_TRUE(nodes_[3]->GetElement()->GetVisible());
  EXPECT_FALSE(nodes_[6]->GetElement()->GetVisible()) << "a disabled node is never shown";
  // Child 0 and Child 1 add a row each. Child 2 is disabled, and the grandchild stays hidden
  // because Child 1 is still collapsed.
  EXPECT_EQ(third->GetElement()->GetHeight(), collapsed + 2 * kRow) << "two children shown";
  EXPECT_EQ(nodes_[7]->GetElement()->GetY(), nodes_[2]->GetElement()->GetY() + collapsed + 2 * kRow)
      << "the list moved the next node down";
  third->OnClick(20, 5, 0, nullptr);
  Settle();
  EXPECT_EQ(third->GetElement()->GetHeight(), collapsed);
  nodes_[0]->OnClick(5, 5, 0, nullptr);
  EXPECT_FALSE(nodes_[0]->Expanded()) << "a node without children has no expander";
}

TEST_F(TreeListTest, ARemovedChildLeavesTheWalkAndTheLayout) {
  BuildTree();
  CTreeNodeContainer* third = nodes_[2];
  third->Expand();
  Settle();
  // Counts direct children only, so the grandchild is not among the three.
  EXPECT_EQ(third->Layout()->ChildCount(), 3);
  CElement* middle = nodes_[4]->GetElement();
  // Takes Child 1 and the grandchild inside it out of the tree. From here on only nodes_[3] and
  // nodes_[6] are touched, since nodes_[4] and nodes_[5] may be gone.
  middle->GetParent()->RemoveChild(middle);
  Settle();
  EXPECT_EQ(third->Layout()->ChildCount(), 2);
  EXPECT_EQ(AsTreeNode(nodes_[3]->NextNode(false)), nodes_[6]) << "Child 0 is followed by Child 2";
  // Relinks the children in layout order; afterwards Child 0 and Child 2 must be direct neighbours
  // with no gap where the removed child stood.
  third->Layout()->LinkFocusChain(third->Body());
  EXPECT_EQ(nodes_[3]->GetElement()->GetNextSibling(), nodes_[6]->GetElement());
}

TEST_F(TreeListTest, AListLongerThanItsViewportBoundsItsScrollEvenByOnePixel) {
  CScrollView* view = list_->View();
  // 150 − 151 = −1. The list holds no nodes here, so the height is set by hand.
  list_->Content()->SetHeight(151);
  Settle();
  EXPECT_EQ(view->Bounds().minY, -1);
  EXPECT_EQ(view->Fling().minimumY, -1) << "a bound of -1 is a bound, not an open side";
  EXPECT_NE(view->Fling().minimumY, NO_BOUND);
}

TEST_F(TreeListTest, ADraggedListFollowsThePointerWithinItsEnds) {
  BuildTree();
  CScrollView* view = list_->View();
  CApplication& app = CApplication::Instance();
  const auto moveTo = [&app](uint32_t y) {
    // Drags go through the registered pointer listeners rather than the view's own handlers. The
    // application's position is updated first, and empty slots in the list are skipped.
    app.pointerY = y;
    for (IPointerListener* l : app.pointerListeners)
      if (l != nullptr) l->OnPointerMove(100, y, 0);
  };
  MovePointer(100, 140);
  view->OnPointerDown(100, 140, 0, nullptr);
  EXPECT_TRUE(view->Fling().Tracker().Captured());
  moveTo(120);
  // The press was at 140, so moving to 120 shifts the content by 120 − 140 = −20.
  EXPECT_EQ(list_->Content()->GetY(), -20);
  moveTo(0);
  // With the tree collapsed the content is 8 rows high, so the lowest allowed position is the
  // viewport's 150 minus those rows.
  EXPECT_EQ(list_->Content()->GetY(), 150 - 8 * kRow) << "no further than the last row";
  moveTo(400);
  EXPECT_EQ(list_->Content()->GetY(), 0) << "nor below the top";
  view->OnPointerUp(100, 400, 0, nullptr);
  // The release must end the capture, or later pointer moves would go on dragging the list.
  EXPECT_FALSE(view->Fling().Tracker().Captured());
}

}  // namespace
}  // namespace gui::widgets::test
