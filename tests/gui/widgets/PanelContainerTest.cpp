/*
 * Lays out real element trees and drives the panels by focus, navigation messages, keys, pointer
 * and time, then reads back positions, focus and reports. Focusable items go into a panel's client
 * element, where its layout places them. Reports to the owner land in gEvents, and messages passed
 * to the container above land in `listening_`. Movement over time shows only after the clock is
 * advanced and a pass has run, so AdvanceMs and Pass come before such positions are read.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/HorizontalListContainer.h"
#include "gui/widgets/PanelContainer.h"
#include "gui/widgets/SlidePanelContainer.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

std::vector<std::pair<int32_t, int32_t>> gEvents;
// The argument is read during the call, so no pointer is kept beyond it. A null argument is
// recorded as -1.
void RecordEvent(uint64_t, int32_t* code, int32_t* argument) {
  gEvents.emplace_back(*code, argument != nullptr ? *argument : -1);
}

class Panels : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    gEvents.clear();
  }
  // The size is set before AddToLayout because the layout places the child right then, without a
  // separate Layout call. In a flow layout the given x and y are replaced.
  CElement* Child(CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* e = new CElement(parent);
    e->SetX(x);
    e->SetY(y);
    e->SetWidth(w);
    e->SetHeight(h);
    parent->AddToLayout(e);
    return e;
  }
  // The widgets start at 0,0 and are left for the parent's layout to place. RefreshFocus comes
  // last, when the widget is already focusable and in its normal state.
  std::vector<CWidget*> Focusable(CElement* parent, int count, int32_t w = 40) {
    std::vector<CWidget*> out;
    for (int i = 0; i < count; ++i) {
      CWidget* widget = Make(0, 0, w, 20, parent);
      widget->SetFocusable(true);
      widget->SetState(WIDGET_STATE_NORMAL);
      widget->RefreshFocus();
      out.push_back(widget);
    }
    return out;
  }
  void Focus(CWidget* w) { CApplication::Instance().SetFocus(w->GetElement()); }
};

TEST_F(Panels, TheFlowFillsRowsAroundFixedChildrenAndMeasuresItsContent) {
  auto* box = new CElement(container_);
  box->SetWidth(100);
  box->SetHeight(100);
  auto* flow = new CFlowLayout;
  box->SetLayout(flow);
  // This drops the creator's reference; the box holds its own, which is why `flow` can still be
  // used below.
  flow->Release();
  flow->SetStartX(10);
  flow->SetStartY(10);
  flow->SetGapX(5);
  flow->SetGapY(5);
  CElement* a = Child(box, 0, 0, 40, 20);
  CElement* b = Child(box, 0, 0, 40, 20);
  CElement* c = Child(box, 0, 0, 40, 20);
  EXPECT_EQ(std::pair(a->GetX(), a->GetY()), std::pair(10, 10));
  // 10 + 40 + 5 gives 55. The third child would start at 100, the very edge of the box, so it
  // opens a row at 10 + 20 + 5 = 35.
  EXPECT_EQ(std::pair(b->GetX(), b->GetY()), std::pair(55, 10));
  EXPECT_EQ(std::pair(c->GetX(), c->GetY()), std::pair(10, 35));
  // The last row ends at 55. From the start offset of 10 that is 45 of rows, with 20 more around
  // them: 65.
  EXPECT_EQ(flow->ContentHeight(), 55 - 10 + 20);
  // A hidden child ends the scan, even with visible ones after it.
  b->SetVisible(false);
  flow->Layout(box);
  // Only `a` is measured, although `c` is still visible behind the hidden child.
  EXPECT_EQ(flow->ContentHeight(), 20 + 20);

  // A fixed child at the origin pushes the first flowing child past its right edge.
  auto* other = new CElement(container_);
  other->SetWidth(200);
  auto* flow2 = new CFlowLayout;
  other->SetLayout(flow2);
  flow2->Release();
  flow2->SetGapX(7);
  CElement* fixed = new CElement(other);
  fixed->SetWidth(50);
  fixed->SetHeight(50);
  fixed->SetExcludeFromLayout(true);
  CElement* moved = Child(other, 0, 0, 10, 10);
  // The fixed child's right edge at 50 plus the gap of 7.
  EXPECT_EQ(moved->GetX(), 57);
}

TEST_F(Panels, BottomRightModeFillsFromTheCorner) {
  auto* box = new CElement(container_);
  box->SetWidth(100);
  box->SetHeight(80);
  auto* flow = new CFlowLayout;
  flow->SetMode(FLOW_BOTTOM_RIGHT);
  box->SetLayout(flow);
  flow->Release();
  CElement* a = Child(box, 0, 0, 30, 20);
  CElement* b = Child(box, 0, 0, 30, 20);
  // Placed from the last child: b in the corner, a left of it.
  EXPECT_EQ(std::pair(b->GetX(), b->GetY()), std::pair(60, 60));
  // No gap was set, yet `b` ends 10 short of the right edge and `a` ends at 45, 15 short of `b`.
  // Vertically both rest on the bottom edge.
  EXPECT_EQ(std::pair(a->GetX(), a->GetY()), std::pair(15, 60));
}

// A removed child leaves the items, so relinking never puts it back; an empty layout leaves
// the child list alone.
TEST_F(Panels, RelinkingUsesTheItemOrderAndForgetsRemovedChildren) {
  auto* box = new CElement(container_);
  box->SetWidth(300);
  auto* flow = new CFlowLayout;
  CElement* loose = new CElement(box);  // there before the layout: no item
  box->SetLayout(flow);
  flow->Release();
  flow->LinkFocusChain(box);
  EXPECT_EQ(box->GetFirstChild(), loose);
  CElement* a = Child(box, 0, 0, 10, 10);
  CElement* b = Child(box, 0, 0, 10, 10);
  CElement* c = Child(box, 0, 0, 10, 10);
  // Raising changes the sibling order only. The layout's items keep the order in which the
  // children were added, and relinking goes by that, so `a` comes before `c` again.
  box->RaiseChild(a);  // order now loose, b, c, a
  box->RemoveChild(b);
  flow->LinkFocusChain(box);
  EXPECT_EQ(box->GetFirstChild(), loose);
  EXPECT_EQ(loose->GetNextSibling(), a);
  EXPECT_EQ(a->GetNextSibling(), c);
  EXPECT_EQ(c->GetNextSibling(), nullptr);
  EXPECT_EQ(box->GetLastChild(), c);
  // The backward links are checked too, since relinking has to rewrite both directions.
  EXPECT_EQ(c->GetPreviousSibling(), a);
}

// The band lights with the focused colour and reports the row focus; the hover colour shows
// only while the panel has no focus.
TEST_F(Panels, ThePanelLightsItsBandAndReportsTheRowFocus) {
  auto* panel = Make<CPanelContainer>(0, 0, 200, 40);
  panel->SetUserData(1);
  panel->SetCallback(&RecordEvent);
  AttributeList list;
  list.Int(ATTR_FOCUS_BACKGROUND_COLOR, 0x11223344).Int(ATTR_HOVER_BACKGROUND_COLOR, 0x55667788);
  list.Int(ATTR_LAYOUT_MODE, PANEL_TAB_WRAPS);
  // Parameter 2 becomes the first child's x, and parameter 4 the gap between children, so the
  // second one starts at 4 + 40 + 6 = 50.
  list.Int(ATTR_WIDGET_PARAM_FIRST + 2, 4).Int(ATTR_WIDGET_PARAM_FIRST + 4, 6);
  panel->ApplyAttributes(list.Head());
  EXPECT_EQ(panel->Band()->GetY(), 3);
  // With 3 free above the band, a height of 34 leaves 3 below it in the 40 high panel.
  EXPECT_EQ(panel->Band()->GetHeight(), 34);
  auto items = Focusable(panel->GetClientElement(), 3);
  EXPECT_EQ(items[0]->GetElement()->GetX(), 4);
  EXPECT_EQ(items[1]->GetElement()->GetX(), 4 + 40 + 6);

  panel->GetElement()->OnPointerOver(1, 1, 0, nullptr);  // the panel's own hover is not this
  items[0]->GetElement()->OnPointerOver(1, 1, 0, items[0]->GetElement());
  EXPECT_EQ(panel->Band()->GetBackgroundColor(), 0x55667788u);
  Focus(items[0]);
  EXPECT_EQ(panel->Band()->GetBackgroundColor(), 0x11223344u);
  // Leaving ends the hover, but the focus still holds the band's colour.
  items[0]->GetElement()->OnPointerLeave(50, 50, 0, items[0]->GetElement());
  EXPECT_EQ(panel->Band()->GetBackgroundColor(), 0x11223344u);
  // Right wraps from the last child to the first; tab moves in mode 1 too.
  Focus(items[2]);
  panel->OnMessage(MSG_NAV_RIGHT, 0, 0);
  EXPECT_EQ(Focused(), items[0]->GetElement());
  panel->OnMessage(MSG_NAV_LEFT, 0, 0);
  EXPECT_EQ(Focused(), items[2]->GetElement());
  panel->OnMessage(MSG_NAV_TAB, 0, 0);
  EXPECT_EQ(Focused(), items[0]->GetElement());
  CApplication::Instance().ClearFocus();
  EXPECT_EQ(panel->Band()->GetBackgroundColor(), 0u);
  ASSERT_GE(gEvents.size(), 2u);
  EXPECT_EQ(gEvents.front(), std::pair(int32_t{ITEM_EVENT_ROW_FOCUS}, 0));
  // The first report, on gaining the focus, carries 0, and the last, after the focus is cleared,
  // carries 3. Reports in between are not checked, so only a least number is asserted.
  EXPECT_EQ(gEvents.back(), std::pair(int32_t{ITEM_EVENT_ROW_FOCUS}, 3));
}

TEST_F(Panels, InModeZeroSidewaysMovesGoToTheContainerAbove) {
  auto* panel = Make<CPanelContainer>(0, 0, 200, 40);
  auto items = Focusable(panel->GetClientElement(), 2);
  Focus(items[0]);
  // Setting the focus can itself send messages upward, so the record is emptied before the moves
  // under test.
  listening_->messages.clear();
  for (uint32_t code : std::initializer_list<uint32_t>{MSG_NAV_LEFT, MSG_NAV_RIGHT, MSG_NAV_TAB,
                                                       MSG_NAV_DOWN, 0x9001u})
    panel->OnMessage(code, 0, 0);
  // 0x9001 is sent as well but is missing here: the panel passes on the navigation codes, not
  // whatever it receives.
  EXPECT_EQ(listening_->messages,
            (std::vector<uint32_t>{MSG_NAV_LEFT, MSG_NAV_RIGHT, MSG_NAV_TAB, MSG_NAV_DOWN}));
  EXPECT_EQ(Focused(), items[0]->GetElement());
}

TEST_F(Panels, AnAutoHeightPanelFollowsItsContent) {
  auto* panel = Make<CPanelContainer>(0, 0, 100, 10);
  AttributeList list;
  list.Byte(ATTR_AUTO_HEIGHT, 1).Int(ATTR_WIDGET_PARAM_FIRST + 3, 5);
  panel->ApplyAttributes(list.Head());
  // Two widgets of 60 do not fit in a width of 100, so the three stand in three rows, 5 apart by
  // parameter 3.
  Focusable(panel->GetClientElement(), 3, 60);  // one per row
  Pass();
  EXPECT_EQ(panel->Body()->GetHeight(), 3 * 20 + 2 * 5);
  EXPECT_EQ(panel->Client()->GetHeight(), 70);
}

// The panel waits off to the side until the pointer touches its top-right corner.
TEST_F(Panels, TheSlidePanelOpensFromItsCornerAndHidesWhenLeftBehind) {
  // This widget gives the focus somewhere to go once the slide panel hides.
  CWidget* outside = Focusable(container_, 1)[0];
  auto* slide = Make<CSlidePanelContainer>(100, 0, 80, 100);
  auto items = Focusable(slide->GetClientElement(), 2);
  CElement* e = slide->GetElement();
  // The top-left corner does not open the panel.
  e->OnPointerOver(5, 5, 0, e);
  EXPECT_FALSE(slide->Sliding());
  e->OnPointerOver(80 - 5, 3, 0, e);
  EXPECT_TRUE(slide->Sliding());
  AdvanceMs(350);
  Pass();
  // After 350 ms the panel is still on its way in from the right; at 750 ms it has reached its
  // home at 100.
  EXPECT_GT(e->GetX(), 100);
  EXPECT_TRUE(slide->Body()->GetVisible());
  AdvanceMs(400);
  Pass();
  EXPECT_EQ(e->GetX(), 100);
  EXPECT_TRUE(slide->Open());
  Focus(items[0]);
  EXPECT_TRUE(slide->OnKey(KEYCODE_DOWN));
  EXPECT_EQ(Focused(), items[1]->GetElement());
  EXPECT_FALSE(slide->OnKey(KEYCODE_DOWN));  // no wrap
  e->OnPointerLeave(-10, 50, 0, e);          // left of its home
  AdvanceMs(800);
  Pass();
  EXPECT_FALSE(e->GetVisible());
  EXPECT_FALSE(slide->Open());
  EXPECT_EQ(Focused(), outside->GetElement());  // its children no longer take the focus
}

TEST_F(Panels, TheTabRowWrapsUnlessToldNotToAndScrollsTheTabIntoView) {
  auto* row = Make<CHorizontalListContainer>(0, 0, 100, 30);
  EXPECT_TRUE(row->IsKindOf(kHorizontalListContainerClass));
  auto tabs = Focusable(row->GetClientElement(), 4);  // 160 px in a 100 px row
  EXPECT_EQ(tabs[3]->GetElement()->GetX(), 120);
  Focus(tabs[2]);
  EXPECT_TRUE(row->OnKey(KEYCODE_RIGHT));
  EXPECT_EQ(Focused(), tabs[3]->GetElement());
  AdvanceMs(200);
  Pass();
  // Four tabs of 40 need 160. Showing the last one in a row of 100 moves the content 60 to the
  // left.
  EXPECT_EQ(row->Content()->GetX(), 100 - 160);  // its right edge at the row's
  EXPECT_TRUE(row->OnKey(KEYCODE_RIGHT));        // wraps
  EXPECT_EQ(Focused(), tabs[0]->GetElement());
  AdvanceMs(200);
  Pass();
  EXPECT_EQ(row->Content()->GetX(), 0);

  AttributeList list;
  list.Byte(ATTR_NO_WRAP, 1);
  row->ApplyAttributes(list.Head());
  listening_->messages.clear();
  // The wrap above left the focus on the first tab, so left has nowhere to go: the key is reported
  // as unhandled and the move is passed to the container above.
  EXPECT_FALSE(row->OnKey(KEYCODE_LEFT));
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{MSG_NAV_LEFT}));
  Focus(tabs[3]);
  EXPECT_FALSE(row->OnKey(KEYCODE_RIGHT));
  EXPECT_EQ(Focused(), tabs[3]->GetElement());
}

}  // namespace
}  // namespace gui::widgets::test
