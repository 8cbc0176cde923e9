#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/widgets/DragOrder.h"
#include "gui/widgets/HorizontalDragContainer.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

std::vector<uint16_t> gReported;
int gDrops = 0;
void RecordDrop(uint64_t, int32_t* code, int32_t* argument) {
  if (*code != ITEM_EVENT_ACTIVATE) return;
  ++gDrops;
  const auto* order = reinterpret_cast<const DRAG_ORDER*>(argument);
  gReported.assign(order->ids, order->ids + order->count);
}

class DragContainers : public WidgetFixture {
 protected:
  DragContainers() { screenWidth_ = 400; }
  void SetUp() override {
    WidgetFixture::SetUp();
    gReported.clear();
    gDrops = 0;
  }
  std::vector<CWidget*> Children(CWidget& container, int count, int32_t w, int32_t h) {
    std::vector<CWidget*> out;
    for (int i = 0; i < count; ++i) {
      CWidget* c = Make(0, 0, w, h, container.GetClientElement());
      c->SetFocusable(true);
      c->SetState(WIDGET_STATE_NORMAL);
      c->RefreshFocus();
      out.push_back(c);
    }
    return out;
  }
  // Press at (x, y), move by (dx, dy) with a loop pass, and let go.
  void Press(CWidget* w, int32_t x, int32_t y) {
    MovePointer(x, y);
    w->GetElement()->OnPointerDown(0, 0, 1, w->GetElement());
    Pass();
  }
  void MoveTo(CWidget* w, int32_t x, int32_t y) {
    CApplication::Instance()
        .pointerListeners[static_cast<size_t>(w->dragTracker.CaptureSlot())]
        ->OnPointerMove(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0);
    Pass();
  }
  void Release(CWidget* w) {
    w->GetElement()->OnPointerUp(0, 0, 1, w->GetElement());
    Pass();
  }
  std::vector<CElement*> FocusOrder() {
    std::vector<CElement*> order;
    for (auto* n = focus_->FirstNode(); n != nullptr; n = n->next) order.push_back(n->element);
    return order;
  }
};

// Pulled half its width, the first child's right edge (150) is still short of the second's
// middle (160); ten pixels on they swap, and the drop leaves the focus order second, first,
// third.
TEST_F(DragContainers, AChildSwapsOncePulledPastItsNeighboursMiddle) {
  auto* box = Make<CHorizontalDragContainer>(0, 0, 340, 100);
  AttributeList list;
  list.Int(ATTR_WIDGET_PARAM_FIRST + 4, 10);
  box->ApplyAttributes(list.Head());
  auto c = Children(*box, 3, 100, 30);
  EXPECT_EQ(c[2]->GetElement()->GetX(), 220);
  Press(c[0], 5, 5);
  EXPECT_EQ(box->Layout().Dragged(), c[0]->GetElement());
  MoveTo(c[0], 55, 5);
  EXPECT_EQ(c[0]->GetElement()->GetX(), 50);
  EXPECT_EQ(c[1]->GetElement()->GetX(), 110);
  MoveTo(c[0], 65, 5);
  EXPECT_EQ(c[0]->GetElement()->GetX(), 110);
  EXPECT_EQ(c[1]->GetElement()->GetX(), 0);
  EXPECT_EQ(box->Layout().HomeX(), 110);
  MoveTo(c[0], 80, 5);
  Release(c[0]);
  EXPECT_EQ(c[0]->GetElement()->GetX(), 110);
  EXPECT_EQ(FocusOrder(),
            (std::vector<CElement*>{c[1]->GetElement(), c[0]->GetElement(), c[2]->GetElement()}));
  // Held at the left margin.
  Press(c[1], 5, 5);
  MoveTo(c[1], -30, 5);
  EXPECT_EQ(c[1]->GetElement()->GetX(), 0);
  Release(c[1]);
}

TEST_F(DragContainers, RowsWrapAndAWideFirstChildStartsOneSpacingLower) {
  auto* box = Make<CHorizontalDragContainer>(0, 0, 100, 100);
  AttributeList list;
  list.Int(ATTR_WIDGET_PARAM_FIRST + 5, 7);
  box->ApplyAttributes(list.Head());
  auto c = Children(*box, 2, 120, 20);
  EXPECT_EQ(c[0]->GetElement()->GetY(), 7);
  EXPECT_EQ(c[1]->GetElement()->GetY(), 7 + 20 + 7);
}

class DragLists : public DragContainers {
 protected:
  CVerticalDragListContainer* MakeList(int rows, const std::vector<uint16_t>& ids) {
    auto* list = Make<CVerticalDragListContainer>(0, 0, 120, 150);
    list->SetUserData(2);
    list->SetCallback(&RecordDrop);
    AttributeList attributes;
    attributes.Int(ATTR_WIDGET_PARAM_FIRST, DRAG_LIST_COLUMN);
    list->ApplyAttributes(attributes.Head());
    rows_ = Children(*list, rows, 100, 30);
    if (!ids.empty()) {
      DRAG_ID_LIST record{DATA_KIND_OPTION_LIST, static_cast<uint8_t>(ids.size()), ids.data()};
      list->SetText(ValueBuffer::FromBytes(&record, sizeof(record)));
    }
    Pass();  // the content takes the rows' extent, as it does before anyone can press
    return list;
  }
  std::vector<CWidget*> rows_;
};

TEST_F(DragLists, ADropReportsTheIdsInTheNewOrderWithTheirCount) {
  const std::vector<uint16_t> ids = {3, 1, 2};
  auto* list = MakeList(3, ids);
  EXPECT_EQ(rows_[2]->GetElement()->GetY(), 60);
  Press(rows_[0], 5, 5);
  MoveTo(rows_[0], 9, 40);  // across the list it stays where it is
  MoveTo(rows_[0], 9, 75);
  EXPECT_EQ(rows_[0]->GetElement()->GetX(), 0);
  MoveTo(rows_[0], 9, 100);
  Release(rows_[0]);
  EXPECT_EQ(rows_[0]->GetElement()->GetY(), 60);
  EXPECT_EQ(gReported, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(list->GetClientElement()->GetFirstChild(), rows_[1]->GetElement());
  EXPECT_EQ(list->GetClientElement()->GetLastChild(), rows_[0]->GetElement());
  EXPECT_EQ(rows_[0]->GetElement()->GetPreviousSibling(), rows_[2]->GetElement());
  // A short pull swaps nothing; it goes home and the order is reported unchanged.
  Press(rows_[1], 5, 5);
  MoveTo(rows_[1], 5, 15);
  Release(rows_[1]);
  EXPECT_EQ(rows_[1]->GetElement()->GetY(), 0);
  EXPECT_EQ(gDrops, 2);
  EXPECT_EQ(gReported, (std::vector<uint16_t>{1, 2, 3}));
}

// Ids that do not fit the rows one for one are not dealt: the rows keep their own.
TEST_F(DragLists, RowsKeepTheirOwnNumbersWhenTheIdsDoNotFit) {
  auto* list = MakeList(2, {});
  rows_[0]->GetElement()->SetId(7);
  rows_[1]->GetElement()->SetId(9);
  const uint16_t order[] = {3, 7, 9};  // entry 3 has no row
  DRAG_ID_LIST record{DATA_KIND_OPTION_LIST, 3, order};
  list->SetText(ValueBuffer::FromBytes(&record, sizeof(record)));
  Press(rows_[1], 5, 5);
  Release(rows_[1]);
  EXPECT_EQ(gReported, (std::vector<uint16_t>{7, 9}));
}

// Rows that were numbered by their builder keep their numbers even when the list has as many
// entries as there are rows: one entry without a row must not shift the others.
TEST_F(DragLists, NumberedRowsAreNotRenumberedByPlace) {
  auto* list = MakeList(3, {});
  const uint16_t own[] = {7, 9, 4};
  for (size_t i = 0; i < 3; ++i) rows_[i]->GetElement()->SetId(own[i]);
  const uint16_t order[] = {3, 7, 9};  // 3 is hidden; 4 is not in the order yet
  DRAG_ID_LIST record{DATA_KIND_OPTION_LIST, 3, order};
  list->SetText(ValueBuffer::FromBytes(&record, sizeof(record)));
  Press(rows_[0], 5, 5);
  Release(rows_[0]);
  EXPECT_EQ(gReported, (std::vector<uint16_t>{7, 9, 4}));
}

TEST(DragOrder, EntriesWithoutARowKeepTheirPlaces) {
  const struct {
    std::vector<uint16_t> whole, dropped, merged;
  } cases[] = {
      {{1, 2, 3}, {3, 1, 2}, {3, 1, 2}},              // every entry has a row
      {{5, 1, 6, 2, 3}, {3, 2, 1}, {5, 3, 6, 2, 1}},  // 5 and 6 have none
      {{1, 0xFFFF, 2}, {2, 1}, {2, 0xFFFF, 1}},       // an unused slot stays
      {{1, 2}, {2, 8, 1}, {2, 1}},                    // 8 names no entry
      {{1, 2, 1}, {2, 1}, {2, 1, 1}},                 // a repeated entry keeps its value
      {{}, {1}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeDragOrder(c.whole, c.dropped), c.merged);
}

// More rows than ten are carried whole, and a hidden row keeps its place in the child list.
TEST_F(DragLists, ManyRowsAndHiddenOnesSurviveADrop) {
  std::vector<uint16_t> ids;
  for (uint16_t i = 0; i < 14; ++i) ids.push_back(static_cast<uint16_t>(100 + i));
  auto* list = MakeList(14, ids);
  rows_[5]->SetState(WIDGET_STATE_HIDDEN);
  list->ResetLayout();
  Press(rows_[0], 5, 5);
  Release(rows_[0]);
  EXPECT_EQ(gReported.size(), 13u);
  int children = 0;
  for (CElement* c = list->GetClientElement()->GetFirstChild(); c != nullptr;
       c = c->GetNextSibling())
    ++children;
  EXPECT_EQ(children, 14);
}

TEST_F(DragLists, DownPastTheLastRowGoesToTheContainerAbove) {
  auto* list = MakeList(8, {});
  CApplication::Instance().SetFocus(rows_[7]->GetElement());
  listening_->messages.clear();
  rows_[7]->OnKey(KEYCODE_DOWN);
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{MSG_NAV_DOWN}));
  EXPECT_EQ(Focused(), rows_[7]->GetElement());
  // Up from the last row scrolls nothing: it is in view. Home focuses the first.
  EXPECT_TRUE(list->OnKey(KEYCODE_UP));
  EXPECT_EQ(Focused(), rows_[6]->GetElement());
  EXPECT_TRUE(list->OnKey(KEYCODE_HOME));
  EXPECT_EQ(Focused(), rows_[0]->GetElement());
}

// A removed child takes its watchers with it, no longer counts and is no longer dragged.
TEST_F(DragLists, ARemovedRowLeavesTheLayoutWhole) {
  auto* list = MakeList(3, {});
  CElement* last = rows_[2]->GetElement();
  EXPECT_EQ(list->Layout().Dragged(), last);
  EXPECT_EQ(last->ListenerCapacity() > 0, true);
  list->GetClientElement()->RemoveChild(last);
  EXPECT_EQ(list->Layout().ChildCount(), 2);
  EXPECT_EQ(list->Layout().Dragged(), nullptr);
  Pass();
  Press(rows_[0], 5, 5);
  Release(rows_[0]);
  EXPECT_EQ(gReported.size(), 2u);
}

}  // namespace
}  // namespace gui::widgets::test
