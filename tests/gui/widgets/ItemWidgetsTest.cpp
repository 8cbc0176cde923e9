// The line, the sensor graph and the icon item: what they draw, which clicks and keys reach the
// owner, and what they leave behind when they go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/Label.h"
#include "gui/elements/TimerList.h"
#include "gui/widgets/IconItem.h"
#include "gui/widgets/LineWidget.h"
#include "gui/widgets/SensorGraph.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

struct Event {
  int32_t code;
  int32_t argument;
};
std::vector<Event> gEvents;
void Record(uint64_t, int32_t* code, int32_t* argument) { gEvents.push_back({*code, *argument}); }

class ItemWidgetsTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    gEvents.clear();
  }
  void TearDown() override {
    WidgetFixture::TearDown();
    ResetFontTable();
  }
  template <typename T>
  T* Widget(int32_t w, int32_t h, AttributeList attributes = {}) {
    T* widget = Make<T>(0, 0, w, h);
    widget->frame.paddingX = widget->frame.paddingY = 0;
    widget->ApplyAttributes(attributes.Head());
    widget->OnWidthChanged();
    widget->OnHeightChanged();
    return widget;
  }
};

TEST_F(ItemWidgetsTest, ALineWithoutAColourIsWhiteTwoPixelsHighAndCentred) {
  CLine* line = Widget<CLine>(100, 20);
  CElement* bar = line->GetClientElement();
  EXPECT_EQ(bar->GetForegroundColor(), 0xFFFFFFFFu);
  EXPECT_EQ(bar->GetHeight(), 2);
  EXPECT_EQ(bar->GetY(), 10);
  line->GetElement()->SetHeight(40);
  line->OnHeightChanged();
  EXPECT_EQ(bar->GetHeight(), 2);
  EXPECT_EQ(bar->GetY(), 20);
  EXPECT_EQ(bar->GetWidth(), 100);
}

TEST_F(ItemWidgetsTest, TheHistoryScalesByTheTopValueAndDrawsNothingWithoutOne) {
  std::array<uint8_t, 16> record{};
  record[6] = 100;  // the top value, 100
  AttributeList attributes;
  attributes.Int(ATTR_WIDTH, 4).Add(ATTR_GRAPH_RECORD, record.data(), record.size());
  CSensorGraph* graph = Widget<CSensorGraph>(4, 50, attributes);
  ASSERT_EQ(graph->samples.size(), 5u);
  EXPECT_EQ(graph->MaxValue(), 100);
  graph->samples = {100, 100, 0, 0, 0};
  graph->GetElement()->MarkDirty();
  Pass();
  // The curve's light line runs along the top for the first two samples, the bottom after.
  EXPECT_NE(ScreenAt(0, 0) & 0x00FFFFFF, 0u);
  EXPECT_EQ(ScreenAt(0, 25) & 0x00FFFFFF, 0u);
  graph->graphRecord[6] = 0;  // no top value: no history, and no division by it
  graph->GetElement()->MarkDirty();
  Pass();
  EXPECT_EQ(ScreenAt(0, 0) & 0x00FFFFFF, 0u);
}

TEST_F(ItemWidgetsTest, AGraphFreesItsTimerRowAndOnlyARealOne) {
  CSensorGraph* graph = Widget<CSensorGraph>(10, 10);
  graph->StartRefresh(5);
  const uint32_t row = graph->timerId & ~TIMER_ID_FLAG;
  ASSERT_LT(row, MAX_CALLBACK_TIMERS);
  EXPECT_EQ(CTimerList::Instance().callbackTimers[row].used, 1);
  graph->SetUserData(7);
  graph->SetCallback(Record);
  graph->OnTimerTick();
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].code, ITEM_EVENT_REFRESH);
  container_->RemoveChild(graph->GetElement());
  EXPECT_EQ(CTimerList::Instance().callbackTimers[row].used, 0);

  CSensorGraph* failed = Widget<CSensorGraph>(10, 10);
  failed->timerId = TIMER_ID_NONE;
  CTimerList::Instance().callbackTimers[MAX_CALLBACK_TIMERS - 1].used = 1;
  container_->RemoveChild(failed->GetElement());
  EXPECT_EQ(CTimerList::Instance().callbackTimers[MAX_CALLBACK_TIMERS - 1].used, 1);
}

class IconItemTest : public ItemWidgetsTest {
 protected:
  CIconItem* Item(AttributeList attributes = {}) {
    CIconItem* item = Widget<CIconItem>(120, 30, std::move(attributes));
    item->SetUserData(5);
    item->SetCallback(Record);
    return item;
  }
};

TEST_F(IconItemTest, TheActionColumnF4AndDeleteReachTheOwnerAndEnterDoesNot) {
  CIconItem* item = Item();
  item->OnClick(120 - 23, 10, 0, nullptr);
  EXPECT_TRUE(gEvents.empty()) << "column width - 23 is outside";
  item->OnClick(120 - 22, 10, 0, nullptr);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].argument, 0);
  EXPECT_TRUE(item->OnKey(KEYCODE_ENTER));
  EXPECT_EQ(gEvents.size(), 1u) << "Enter is taken and does nothing";
  struct Case {
    uint16_t scan;
    int32_t argument;
  };
  for (const Case c : {Case{0x0E, 3}, Case{0x08, 0}}) {
    CApplication::Instance().keyRecord.ScanCode = c.scan;
    EXPECT_TRUE(item->OnKey(KEYCODE_LETTER));
    EXPECT_EQ(gEvents.back().code, ITEM_EVENT_ACTIVATE);
    EXPECT_EQ(gEvents.back().argument, c.argument);
  }
  item->Activate();
  EXPECT_EQ(gEvents.back().argument, 3);
}

TEST_F(IconItemTest, TheActionIconShowsOnlyWhileHoveredAndOnlyWithBothPictures) {
  CIconItem* plain = Item();
  plain->OnPointerOver(110, 15, 0, nullptr);
  EXPECT_FALSE(plain->ActionIcon()->GetImageVisible());

  AttributeList attributes;
  attributes.U16(ATTR_ITEM_ACTION_ICON, 30).U16(ATTR_ITEM_ACTION_HOVER_ICON, 31);
  CIconItem* item = Item(std::move(attributes));
  EXPECT_FALSE(item->ActionIcon()->GetImageVisible());
  item->OnPointerOver(50, 15, 0, nullptr);
  EXPECT_TRUE(item->ActionIcon()->GetImageVisible());
  EXPECT_FALSE(item->ActionHover());
  item->OnPointerOver(110, 15, 0, nullptr);  // 10 inside the right edge, at the middle
  EXPECT_TRUE(item->ActionHover());
  EXPECT_EQ(FakeImages::Instance().loads.back().id, 31);
  item->OnPointerLeave(0, 0, 0, nullptr);
  EXPECT_FALSE(item->ActionIcon()->GetImageVisible());
}

TEST_F(IconItemTest, ALeftIconMakesRoomBesideTheTextAndATextThatFailsClearsTheLabel) {
  AttributeList attributes;
  attributes.Byte(ATTR_AUTO_SIZE, 0)
      .Byte(ATTR_CONTENT_AUTO_SIZE, 1)
      .Int(ATTR_ICON_SIZE, 16)
      .Int(ATTR_TEXT_WIDTH, 100)
      .Byte(ATTR_ICON_PLACEMENT, ICON_LEFT)
      .U16(ATTR_STATE_ICON_ID_FIRST, 12);
  CIconItem* item = Item(std::move(attributes));
  item->SetValueType(VALUE_TYPE_STRING);
  item->SetText(ValueBuffer::FromText(u"Boot"));
  EXPECT_EQ(item->GetElement()->GetWidth(), 125);
  EXPECT_EQ(item->GetClientElement()->GetX(), 21);
  EXPECT_EQ(item->Label()->Text(), u"Boot");
  // A value that does not format leaves an empty label, not one pointing at the freed text.
  item->SetValueType(VALUE_TYPE_DATE);
  item->SetText(ValueBuffer::FromText(u"x"));
  EXPECT_EQ(item->Label()->Text(), u"");
}

}  // namespace
}  // namespace gui::widgets::test
