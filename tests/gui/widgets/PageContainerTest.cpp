#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/widgets/AnimatedPageContainer.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/KeyInputReady.h"
#include "gui/widgets/OrveSetupPageContainer.h"
#include "gui/widgets/PageContainer.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

std::vector<std::pair<int32_t, uintptr_t>> gEvents;
void RecordEvent(uint64_t, int32_t* code, int32_t* argument) {
  gEvents.emplace_back(*code, reinterpret_cast<uintptr_t>(argument));
}

class PageContainers : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    gEvents.clear();
    gKeyInputReady = 1;
  }
  // A page with `count` focusable widgets in a column, registered as focus targets.
  template <typename Page = CPageContainer>
  Page* MakePage(int32_t mode, int count, CElement* parent = nullptr) {
    Page* page = Make<Page>(0, 0, 200, 150, parent);
    page->navigationMode = mode;
    for (int i = 0; i < count; ++i) {
      CWidget* w = Make(0, 20 * i, 50, 20, page->GetElement());
      w->SetFocusable(true);
      w->SetState(WIDGET_STATE_NORMAL);
      items.push_back(w);
    }
    for (CWidget* w : items) w->RefreshFocus();
    return page;
  }
  void Focus(CWidget* w) { CApplication::Instance().SetFocus(w->GetElement()); }
  std::vector<CWidget*> items;
};

// Mode 0 wraps at both ends; mode 1 inside another container hands the move to it instead.
TEST_F(PageContainers, MovesWrapOrGoToTheContainerAboveByMode) {
  CPageContainer* page = MakePage(NAV_WRAP, 3);
  Focus(items[2]);
  EXPECT_EQ(page->GetElement()->GetActiveChild(), items[2]->GetElement());
  EXPECT_EQ(gFocusedElement, page->GetElement());
  items[2]->OnKey(KEYCODE_DOWN);
  EXPECT_EQ(Focused(), items[0]->GetElement());
  items[0]->OnKey(KEYCODE_UP);
  EXPECT_EQ(Focused(), items[2]->GetElement());
  items[2]->OnKey(KEYCODE_UP);
  EXPECT_EQ(Focused(), items[1]->GetElement());

  page->navigationMode = NAV_WRAP_TOP;
  Focus(items[2]);
  listening_->messages.clear();
  items[2]->OnKey(KEYCODE_DOWN);
  EXPECT_EQ(Focused(), items[2]->GetElement());
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{MSG_NAV_DOWN}));
}

TEST_F(PageContainers, ModeFiltersPassOrIgnoreUpAndDown) {
  CPageContainer* page = MakePage(NAV_WRAP, 2);
  Focus(items[0]);
  struct Case {
    int32_t mode;
    uint32_t message;
    bool passed;
  };
  const Case cases[] = {
      {NAV_PASS_DOWN, MSG_NAV_DOWN, true}, {NAV_PASS_DOWN, MSG_NAV_UP, false},
      {NAV_PASS_UP, MSG_NAV_UP, true},     {NAV_PASS_UP, MSG_NAV_DOWN, false},
      {NAV_PASS_BOTH, MSG_NAV_UP, true},   {NAV_IGNORE_BOTH, MSG_NAV_DOWN, false},
      {NAV_PASS_ALL, MSG_COLLAPSE, true},  {NAV_ROW, MSG_NAV_DOWN, false},
  };
  for (const Case& c : cases) {
    page->navigationMode = c.mode;
    listening_->messages.clear();
    page->OnMessage(c.message, 0, 0);
    EXPECT_EQ(!listening_->messages.empty(), c.passed) << c.mode << " " << c.message;
    EXPECT_EQ(Focused(), items[0]->GetElement()) << c.mode;
  }
  // A row: right past the last child goes up, tab wraps to the first.
  page->navigationMode = NAV_ROW;
  Focus(items[1]);
  listening_->messages.clear();
  page->OnMessage(MSG_NAV_RIGHT, 0, 0);
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{MSG_NAV_RIGHT}));
  page->OnMessage(MSG_NAV_TAB, 0, 0);
  EXPECT_EQ(Focused(), items[0]->GetElement());
}

// A page whose children cannot take the focus ends the wrapping search after one round, and
// without an active child the search starts at the first child.
TEST_F(PageContainers, AWrapWithNothingToFocusEndsAndKeepsTheFocus) {
  CPageContainer* page = MakePage(NAV_WRAP, 2);
  Make(0, 100, 10, 10, page->GetElement());  // no focus target
  for (CWidget* w : items) w->SetFocusable(false);
  page->OnMessage(MSG_NAV_DOWN, 0, 0);
  page->OnMessage(MSG_NAV_UP, 0, 0);
  EXPECT_EQ(Focused(), nullptr);
  items[1]->SetFocusable(true);
  page->OnMessage(MSG_NAV_DOWN, 0, 0);  // no active child yet
  EXPECT_EQ(Focused(), items[1]->GetElement());
}

TEST_F(PageContainers, KeysMoveOverTheFocusListAndTheRestGoToTheOwner) {
  CPageContainer* page = MakePage(NAV_WRAP, 3);
  Focus(items[1]);
  EXPECT_TRUE(page->OnKey(KEYCODE_DOWN));
  EXPECT_EQ(Focused(), items[2]->GetElement());
  EXPECT_TRUE(page->OnKey(KEYCODE_HOME));
  EXPECT_EQ(Focused(), items[0]->GetElement());
  EXPECT_TRUE(page->OnKey(KEYCODE_END));
  EXPECT_EQ(Focused(), items[2]->GetElement());
  EXPECT_FALSE(page->OnKey(KEYCODE_ESCAPE));  // no owner
  page->SetUserData(5);
  page->SetCallback(&RecordEvent);
  EXPECT_FALSE(page->OnKey(KEYCODE_ESCAPE));
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].first, static_cast<int32_t>(KEYCODE_ESCAPE));
  focus_->Clear();
  EXPECT_TRUE(page->OnKey(KEYCODE_HOME));  // even with an empty focus list
}

// The slide comes in from the right over 400 ms; a second start goes from the first home, not
// from where the page is. A fade ends hidden at full alpha, and only a fade shows the page.
TEST_F(PageContainers, SlidesComeInFromTheRightAndFadesHide) {
  CPageContainer* page = MakePage(NAV_WRAP, 0);
  CElement* e = page->GetElement();
  e->SetX(10);
  e->SetWidth(100);
  page->StartSlide();
  EXPECT_EQ(gKeyInputReady, 0);
  AdvanceMs(200);
  Pass();
  EXPECT_GT(e->GetX(), 10);
  EXPECT_LT(e->GetX(), 110);
  page->StartSlide();
  AdvanceMs(1);
  Pass();
  EXPECT_GE(e->GetX(), 109);
  AdvanceMs(400);
  Pass();
  EXPECT_EQ(e->GetX(), 10);
  EXPECT_EQ(gKeyInputReady, 1);

  page->fade = 1;
  page->StartSlide();
  AdvanceMs(200);
  Pass();
  EXPECT_LT(e->GetAlpha(), 255);
  AdvanceMs(300);
  Pass();
  EXPECT_FALSE(e->GetVisible());
  EXPECT_EQ(e->GetAlpha(), 255);
  EXPECT_EQ(page->fade, 0);
  page->StartSlide();
  EXPECT_FALSE(e->GetVisible());
}

TEST_F(PageContainers, TheRefreshTimerReportsAndGoesWithThePage) {
  CPageContainer* page = MakePage(NAV_WRAP, 0);
  page->SetUserData(9);
  page->SetCallback(&RecordEvent);
  AttributeList list;
  list.Byte(ATTR_REFRESH_PERIOD, 2).Byte(ATTR_REFRESH_PERIOD, 1).Int(ATTR_NAV_MODE, NAV_ROW);
  list.Byte(ATTR_CLIP_CONTENT, 0);
  page->ApplyAttributes(list.Head());
  EXPECT_EQ(page->navigationMode, NAV_ROW);
  EXPECT_TRUE(page->GetElement()->GetClipChildren());
  const uint32_t row = page->RefreshTimer() & ~TIMER_ID_FLAG;
  auto& timers = CTimerList::Instance().callbackTimers;
  int used = 0;
  for (const auto& t : timers) used += t.used;
  EXPECT_EQ(used, 1);  // the first timer was freed for the second
  for (int i = 0; i < 3; ++i) CTimerList::Instance().Tick();
  EXPECT_EQ(gEvents.size(), 3u);
  EXPECT_EQ(gEvents[0].first, ITEM_EVENT_REFRESH);
  container_->RemoveChild(page->GetElement());
  EXPECT_EQ(timers[row].used, 0);
}

TEST_F(PageContainers, TheAnimatedPageWrapsAndKeepsMovesToItself) {
  auto* page = MakePage<CAnimatedPageContainer>(NAV_WRAP_TOP, 2);
  EXPECT_TRUE(page->IsKindOf(kPageContainerClass));
  Focus(items[1]);
  listening_->messages.clear();
  page->OnMessage(MSG_NAV_DOWN, 0, 0);
  EXPECT_EQ(Focused(), items[0]->GetElement());
  page->OnMessage(MSG_NAV_LEFT, 0, 0);
  EXPECT_EQ(Focused(), items[1]->GetElement());
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{NOTIFY_FOCUS_IN, NOTIFY_FOCUS_IN}));
}

class TabRow final : public CController {
 public:
  TabRow() { SetClassId(kHorizontalListContainerClass); }
  bool OnKey(uint64_t code) override {
    keys.push_back(code);
    return true;
  }
  std::vector<uint64_t> keys;
};

// Left and right reach the tab row; a focus entering a page reports the item that has it.
TEST_F(PageContainers, TheSetupPageSendsSidewaysKeysToItsTabsAndReportsTheFocusedItem) {
  auto* top = Make<COrveSetupPageContainer>(0, 0, 200, 150);
  top->SetUserData(1);
  top->SetCallback(&RecordEvent);
  top->OnMessage(MSG_NAV_LEFT, 0, 0);  // no tab row: nothing happens
  auto* tabs = new CElement(top->GetElement());
  auto* row = new TabRow;
  tabs->SetController(row);
  row->Release();
  CPageContainer* page = MakePage(NAV_WRAP, 2, top->GetElement());
  items[1]->SetUserData(0x4242);
  EXPECT_FALSE(top->OnKey(KEYCODE_LEFT));
  top->OnMessage(MSG_NAV_LEFT, 0, 0);
  top->OnMessage(MSG_NAV_RIGHT, 0, 0);
  EXPECT_EQ(row->keys, (std::vector<uint64_t>{KEYCODE_LEFT, KEYCODE_RIGHT}));
  Focus(items[1]);
  EXPECT_EQ(top->GetElement()->GetActiveChild(), page->GetElement());
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].first, ITEM_EVENT_FOCUS);
  EXPECT_EQ(gEvents[0].second, 0x4242u);
}

}  // namespace
}  // namespace gui::widgets::test
