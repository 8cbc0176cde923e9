/*
 * Checks the links and lifetimes of the element tree: positions summed over ancestors, sibling
 * order, reference counts, listeners, and the pointers that must be cleared when an element is
 * destroyed. A child made with a parent is held by that parent alone, so RemoveChild destroys it
 * with its whole subtree, and the tests afterwards look only at what other objects still hold.
 * Elements, controllers and listeners that a test owns itself must be released or unregistered
 * before it ends.
 */
#include <gtest/gtest.h>

#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

using ElementTree = ElementFixture;

TEST_F(ElementTree, ChildrenLiveWithTheirParentAndAddUpTheirPositions) {
  CElement* a = Box(root_, 10, 5, 50, 40, 0);
  CElement* b = Box(a, 3, 4, 10, 10, 0);
  // The one reference is the parent's; the pointer returned by Box is borrowed and must not be
  // released.
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(b->GetAbsoluteX(), 13);
  EXPECT_EQ(b->GetAbsoluteY(), 9);
  a->SetX(20);  // moves the subtree
  EXPECT_EQ(b->GetAbsoluteX(), 23);
  // Without a parent its position is its own x, and no tree frees it, so the test has to.
  auto* lone = new CElement;
  lone->SetX(7);
  EXPECT_EQ(lone->GetAbsoluteX(), 7);
  EXPECT_EQ(lone->GetForegroundColor(), 0u);
  lone->Release();
}

// A new position origin moves the whole subtree, even though the element's own x and y stay.
TEST_F(ElementTree, ASubtreeBuiltApartTakesItsPlaceWhenAppended) {
  auto* panel = new CElement;
  CElement* row = Box(panel, 3, 4, 10, 10, 0);
  CElement* mark = Box(row, 1, 2, 5, 5, 0);
  // With no parent above the panel, the sum is 3 + 1. Once the panel hangs in the frame at (20,
  // 30), the mark moves to 20 + 3 + 1 = 24 and 30 + 4 + 2 = 36.
  EXPECT_EQ(mark->GetAbsoluteX(), 4);
  CElement* frame = Box(root_, 20, 30, 60, 40, 0);
  frame->AppendChild(panel);
  panel->Release();  // the frame holds it
  EXPECT_EQ(panel->GetAbsoluteX(), 20);
  EXPECT_EQ(row->GetAbsoluteY(), 34);
  EXPECT_EQ(mark->GetAbsoluteX(), 24);
  EXPECT_EQ(mark->GetAbsoluteY(), 36);
}

TEST_F(ElementTree, RaiseLowerAndFindKeepTheListConsistent) {
  CElement* a = Box(root_, 0, 0, 1, 1, 0);
  CElement* b = Box(root_, 0, 0, 1, 1, 0);
  CElement* c = Box(root_, 0, 0, 1, 1, 0);
  // The order goes from b, c behind a: the last child is the front one.
  a->BringToFront();
  EXPECT_EQ(root_->GetFirstChild(), b);
  EXPECT_EQ(root_->GetLastChild(), a);
  EXPECT_EQ(c->GetNextSibling(), a);
  EXPECT_EQ(a->GetPreviousSibling(), c);
  a->SendToBack();
  EXPECT_EQ(root_->GetFirstChild(), a);
  EXPECT_EQ(b->GetPreviousSibling(), a);
  EXPECT_EQ(root_->GetLastChild(), c);
  b->SetId(7);
  // The same id one level deeper; the search must return the outer element, which it meets before
  // its descendants.
  Box(b, 0, 0, 1, 1, 0)->SetId(7);
  EXPECT_EQ(root_->FindById(7), b);
  EXPECT_EQ(root_->FindById(99), nullptr);
}

TEST_F(ElementTree, ADestroyedElementLeavesNoPointerBehind) {
  CElement* list = Box(root_, 0, 0, 50, 50, 0);
  CElement* row = Box(list, 0, 0, 50, 10, 0);
  list->SetActiveChild(row);
  root_->SetActiveChild(list);
  root_->SetTracksHighlight(true);
  // The highlight follows the active children from the root through the list to the row, its end.
  root_->UpdateHighlight();
  ASSERT_EQ(root_->GetHighlightedElement(), row);
  CDisplay::Instance().tooltip = row;
  // Drops the row's last reference. Three places still point to it: the list's active child, the
  // root's highlight and the display's tooltip, and each must become null.
  list->RemoveChild(row);
  EXPECT_EQ(list->GetActiveChild(), nullptr);
  EXPECT_EQ(root_->GetHighlightedElement(), nullptr);
  EXPECT_EQ(CDisplay::Instance().tooltip, nullptr);
  EXPECT_EQ(list->GetFirstChild(), nullptr);
}

// Holds the address for comparison only; the element behind it is being destroyed and must not be
// used later.
const CElement* gLastGone = nullptr;
void RememberGone(const CElement* element) { gLastGone = element; }

TEST_F(ElementTree, ObserversHearOfEveryElementThatGoes) {
  ASSERT_TRUE(CElement::AddGoneObserver(RememberGone));
  CElement* a = Box(root_, 0, 0, 1, 1, 0);
  CElement* b = Box(a, 0, 0, 1, 1, 0);
  root_->RemoveChild(a);
  EXPECT_EQ(gLastGone, a);  // b went first, inside a's destruction
  a = Box(root_, 0, 0, 1, 1, 0);
  b = Box(a, 0, 0, 1, 1, 0);
  a->RemoveChild(b);
  EXPECT_EQ(gLastGone, b);
  // The observer is registered with the class and not with one element, so it would go on hearing
  // of elements after this test. The last check shows that it no longer does.
  CElement::RemoveGoneObserver(RememberGone);
  root_->RemoveChild(a);
  EXPECT_EQ(gLastGone, b);
}

TEST_F(ElementTree, ChildrenPlacedFromAChildOriginFallBackToTheParentWhenItGoes) {
  CElement* view = Box(root_, 10, 0, 50, 50, 0);
  CElement* content = Box(view, 0, -20, 50, 100, 0);
  // Set before the row is made, so the row is placed from the content: 0 - 20 + 30 = 10. When the
  // content goes, the row falls back to the view and its y is 0 + 30.
  view->SetChildOrigin(content);
  CElement* row = Box(view, 0, 30, 10, 10, 0);
  EXPECT_EQ(row->GetPositionOrigin(), content);
  EXPECT_EQ(row->GetAbsoluteY(), 10);
  view->RemoveChild(content);
  EXPECT_EQ(row->GetPositionOrigin(), view);
  EXPECT_EQ(row->GetAbsoluteY(), 30);
  EXPECT_EQ(view->GetChildOrigin(), nullptr);
}

TEST_F(ElementTree, DestroyingAParentReleasesListenersAndControllers) {
  CountingListener listener;
  auto* controller = new CountingController;  // the creator's reference stays with the test
  CElement* a = Box(root_, 0, 0, 10, 10, 0);
  CElement* b = Box(a, 0, 0, 5, 5, 0);
  b->AddListener(&listener, ELEMENT_EVENT_DIRTY);
  b->SetController(controller);
  EXPECT_EQ(controller->GetElement(), b);
  EXPECT_EQ(listener.refs, 1);
  root_->RemoveChild(a);
  EXPECT_EQ(listener.refs, 0);
  EXPECT_EQ(controller->GetElement(), nullptr);
  // The element gave back its reference and cleared the controller's pointer to it; the count of 1
  // is the test's own.
  EXPECT_EQ(controller->RefCount(), 1);
  controller->Release();
}

TEST_F(ElementTree, ListenersReuseRowsGrowByHundredsAndMatchByMask) {
  std::vector<CountingListener> many(101);
  CElement* e = Box(root_, 0, 0, 10, 10, 0);
  // The first hundred rows are full at listener 101, so the table grows by another hundred to 200.
  for (auto& l : many) e->AddListener(&l, ELEMENT_EVENT_X_CHANGED);
  EXPECT_EQ(e->ListenerCapacity(), 200);
  e->RemoveListener(&many[0]);
  CountingListener dirty;
  e->AddListener(&dirty, ELEMENT_EVENT_DIRTY);
  EXPECT_EQ(e->ListenerCapacity(), 200);
  e->NotifyListeners(ELEMENT_EVENT_DIRTY);
  EXPECT_EQ(dirty.marks, 1);
  EXPECT_EQ(many[1].marks, 0);
  e->BringToFront();  // 17: both x and dirty listeners
  EXPECT_EQ(dirty.marks, 2);
  EXPECT_EQ(many[1].marks, 1);
  EXPECT_EQ(many[0].marks, 0);
  // The listeners are locals that die before TearDown destroys the element, which would release
  // them. The first of them is already removed, so removing it again must do nothing.
  for (auto& l : many) e->RemoveListener(&l);
  e->RemoveListener(&dirty);
}

TEST_F(ElementTree, AlignmentAutoSizeAndEnsureVisible) {
  CElement* parent = Box(root_, 0, 0, 100, 40, 0);
  CElement* wide = Box(parent, 0, 0, 101, 10, 0);
  wide->SetHorizontalAlignment(ELEMENT_ALIGN_CENTRE);
  EXPECT_EQ(wide->GetX(), 0);  // (100 - 101) / 2 truncates toward zero
  CElement* end = Box(parent, 0, 0, 20, 10, 0);
  end->SetAlignMarginX(5);
  end->SetHorizontalAlignment(ELEMENT_ALIGN_END);
  // 100 wide, less the element's 20 and the margin of 5, is 75.
  EXPECT_EQ(end->GetX(), 75);

  CElement* sized = Box(root_, 0, 0, 0, 0, 0);
  sized->SetPaddingLeft(4);
  sized->SetPaddingRight(6);
  sized->SetAutoWidth(true);
  Box(sized, 10, 0, 50, 5, 0);
  Box(sized, 0, 0, 500, 5, 0)->SetVisible(false);
  sized->AutoSize();
  // The visible child ends at 10 + 50 = 60, and the paddings of 4 and 6 make 70. The hidden child
  // of 500 does not count.
  EXPECT_EQ(sized->GetWidth(), 70);

  CElement* clip = Box(root_, 20, 20, 40, 40, 0);
  clip->SetClipChildren(true);
  CElement* inside = Box(clip, -10, 0, 10, 10, 0);
  inside->EnsureVisible();
  EXPECT_EQ(inside->GetX(), 0);
  // 60 px cannot fit into the 40 px parent, so only one edge can be brought into view.
  CElement* both = Box(clip, -5, 0, 60, 10, 0);
  both->EnsureVisible();
  EXPECT_EQ(both->GetX(), 0);  // the left edge wins
  CElement* right = Box(clip, 35, 0, 15, 10, 0);
  right->EnsureVisible();
  // The right edge stood at 35 + 15 = 50, so the element moves left until it ends at 40.
  EXPECT_EQ(right->GetX(), 25);
}

}  // namespace
}  // namespace gui::test
