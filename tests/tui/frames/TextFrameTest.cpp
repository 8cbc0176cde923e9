// The text frame: its window over a list of controls taller than itself, the scroll bar beside
// it, the selection's moves and the pages the submenus and Escape lead to.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/support/HiiString.h"
#include "forms/conditions/ConditionState.h"
#include "platform/Pool.h"
#include "tests/engine/text/TextScreenFixture.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiInputEvent.h"
#include "tui/frames/PageHistory.h"
#include "tui/frames/TextFrameFill.h"
#include "tui/frames/TuiScreen.h"

namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;

constexpr EFI_STRING_ID kShortPrompt = 1;
constexpr EFI_STRING_ID kTallPrompt = 2;

// The control-list frame of the 100 x 31 layout: 64 x 26 at column 1, row 3.
constexpr TEXT_FRAME_LAYOUT kListLayout = {
    FRAME_KIND_CONTROLS, 1, 0, {}, 64, 26, 3, 1, 0x01, 0x70, {}};

class TextFrameTest : public TextScreenTest {
 protected:
  // Statement headers as labels read them: opcode, length, prompt, help.
  std::array<uint8_t, 8> shortHeader{0, 0, kShortPrompt, 0, 0, 0, 0, 0};
  std::array<uint8_t, 8> tallHeader{0, 0, kTallPrompt, 0, 0, 0, 0, 0};
  TUI_FRAME* frame = nullptr;

  void SetUp() override {
    TextScreenTest::SetUp();
    // A prompt of 40 lines at the frame's width, taller than the frame.
    std::u16string tall;
    for (int i = 0; i < 40; ++i) tall += u"a line that fills one row of the list\n";
    SetEngineHiiHandle(hii.AddStrings({{"en-US", {u"Item", tall}}}));
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    TUI_OBJECT* object = nullptr;
    ASSERT_EQ(TuiFrameCreate(&object), EFI_SUCCESS);
    frame = AsFrame(object);
    frame->pageId = 1;
    object->methods->Init(object, const_cast<TEXT_FRAME_LAYOUT*>(&kListLayout));
  }
  void TearDown() override {
    frame->object.methods->Destroy(&frame->object, 1);
    forms::gAccessLevel = 0;
    SetEngineHiiHandle(nullptr);
    TextScreenTest::TearDown();
  }

  SETUP_CONTROL_RECORD Label(const std::array<uint8_t, 8>& header, uint32_t accessRule = 0) {
    SETUP_CONTROL_RECORD record{};
    record.hiiHandle = OwnHiiHandle();
    record.flags = forms::SETUP_CONTROL_ACTIVE | accessRule
                                                     << forms::SETUP_CONTROL_ACCESS_RULE_SHIFT;
    record.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::LABEL);
    record.ifrOpcode = reinterpret_cast<uint64_t>(header.data());
    return record;
  }
  void AddLabels(int count, uint32_t accessRule = 0) {
    for (int i = 0; i < count; ++i) {
      const SETUP_CONTROL_RECORD record = Label(shortHeader, accessRule);
      ASSERT_EQ(TUI_FRAME_METHODS_TABLE.AddControl(frame, &record), EFI_SUCCESS);
    }
  }
  EFI_STATUS Draw() { return frame->object.methods->Draw(&frame->object); }
  EFI_STATUS Key(uint16_t scan) {
    TUI_INPUT_EVENT event{};
    event.methods = &TUI_INPUT_EVENT_METHODS_TABLE;
    event.actionType = INPUT_ACTION_KEY;
    event.action.key = tui_test::Scan(scan);
    return frame->object.methods->HandleInput(&frame->object, &event);
  }
};

constexpr uint16_t kScanHome = 0x05;
constexpr uint16_t kScanEnd = 0x06;
constexpr uint16_t kScanPageUp = 0x09;
constexpr uint16_t kScanPageDown = 0x0A;

TEST_F(TextFrameTest, ThirtyRowsInATwentySixRowFrameShowTwentyFiveAndAScrollBar) {
  AddLabels(30);
  ASSERT_EQ(Draw(), EFI_SUCCESS);
  EXPECT_EQ(frame->firstVisible, 0u);
  EXPECT_EQ(frame->lastVisible, 24u);
  EXPECT_EQ(frame->selectedIndex, 0u);
  EXPECT_EQ(RowText(3, 3, 4), u"Item");
  EXPECT_EQ(AttributeAt(3, 3), 0x70 | 0x0F) << "the selected row is highlighted";
  EXPECT_EQ(AttributeAt(3, 4), 0x70 | 0x01);
  // The bar in the column right of the frame, rows 3 to 27: arrows at its ends, a thumb from
  // the top.
  EXPECT_EQ(CharAt(65, 3), u'\u25B2');
  EXPECT_EQ(CharAt(65, 27), u'\u25BC');
  EXPECT_EQ(CharAt(65, 4), u'\u2588');
  EXPECT_EQ(CharAt(65, 26), u'\u2591');
  EXPECT_EQ(AttributeAt(65, 4), 0x71);
}

TEST_F(TextFrameTest, TheSelectionScrollsByOneAtTheEdgesAndWrapsAtTheEnds) {
  AddLabels(30);
  Draw();
  struct Step {
    uint16_t scan;
    uint32_t selected, first, last;
  };
  const Step steps[] = {
      {kScanEnd, 29, 5, 29},
      {tui_test::kScanDown, 0, 0, 24},  // past the last: back to the top
      {tui_test::kScanUp, 29, 5, 29},   // before the first: to the bottom
      {kScanHome, 0, 0, 24},
      {kScanPageDown, 29, 5, 29},  // the last of the new window
      {kScanPageUp, 0, 0, 24},     // the first of the new window
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Key(step.scan), EFI_SUCCESS);
    EXPECT_EQ(frame->selectedIndex, step.selected) << "scan " << step.scan;
    EXPECT_EQ(frame->firstVisible, step.first) << "scan " << step.scan;
    EXPECT_EQ(frame->lastVisible, step.last) << "scan " << step.scan;
  }
  // From the last visible row, Down brings in one more and keeps it at the bottom.
  for (int i = 0; i < 24; ++i) Key(tui_test::kScanDown);
  EXPECT_EQ(frame->selectedIndex, 24u);
  EXPECT_EQ(Key(tui_test::kScanDown), EFI_SUCCESS);
  EXPECT_EQ(frame->selectedIndex, 25u);
  EXPECT_EQ(frame->lastVisible, 25u);
  EXPECT_EQ(frame->firstVisible, 1u);
}

TEST_F(TextFrameTest, GrayedRowsAreDrawnButSkippedAndSuppressedOnesTakeNoRow) {
  forms::gAccessLevel = forms::kRestrictedAccessLevel;
  AddLabels(1);
  AddLabels(1, forms::kAccessRuleGrayedOut);
  AddLabels(1, forms::kAccessRuleSuppressed);
  AddLabels(1);
  Draw();
  EXPECT_EQ(AttributeAt(3, 4), 0x70 | 0x08) << "grayed";
  EXPECT_EQ(RowText(5, 3, 4), u"Item") << "the suppressed row takes no room";
  Key(tui_test::kScanDown);
  EXPECT_EQ(frame->selectedIndex, 3u);
}

// A control taller than the whole frame still makes a window of its own, so Home and End end.
TEST_F(TextFrameTest, AControlTallerThanTheFrameStillScrolls) {
  AddLabels(2);
  const SETUP_CONTROL_RECORD tall = Label(tallHeader);
  ASSERT_EQ(TUI_FRAME_METHODS_TABLE.AddControl(frame, &tall), EFI_SUCCESS);
  AddLabels(2);
  Draw();
  EXPECT_EQ(Key(kScanEnd), EFI_SUCCESS);
  EXPECT_EQ(frame->lastVisible, 4u);
  EXPECT_EQ(Key(kScanHome), EFI_SUCCESS);
  EXPECT_EQ(frame->firstVisible, 0u);
  EXPECT_EQ(frame->selectedIndex, 0u);
}

TEST_F(TextFrameTest, KindsWithoutAClassAreRefusedAndLeaveTheFrameAsItWas) {
  SETUP_CONTROL_RECORD rule = Label(shortHeader);
  rule.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::RULE);
  EXPECT_EQ(TUI_FRAME_METHODS_TABLE.AddControl(frame, &rule), EFI_UNSUPPORTED);
  SETUP_CONTROL_RECORD inactive = Label(shortHeader);
  inactive.flags = 0;
  EXPECT_EQ(TUI_FRAME_METHODS_TABLE.AddControl(frame, &inactive), EFI_UNSUPPORTED);
  EXPECT_EQ(frame->controlCount, 0u);
  EXPECT_EQ(Draw(), EFI_UNSUPPORTED);
}

// Pages of a screen built by hand: the history that Escape walks back along.
class PageHistoryTest : public TextScreenTest {
 protected:
  TUI_SCREEN screen{};
  std::vector<TUI_PAGE> pages = std::vector<TUI_PAGE>(5);
  std::vector<TUI_PAGE*> slots;

  void SetUp() override {
    TextScreenTest::SetUp();
    for (uint16_t i = 0; i < pages.size(); ++i) {
      pages[i].header.hiiHandle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0x100});
      pages[i].header.formId = 0x10 + i;
      pages[i].header.pageId = i;
      pages[i].header.parentPageId = i <= 1 ? 0 : 1;
      slots.push_back(&pages[i]);
    }
    screen.pages = slots.data();
    screen.pageCount = static_cast<uint32_t>(slots.size());
    TextScreen() = &screen;
  }
  void TearDown() override {
    ClearPageHistory();
    TextScreen() = nullptr;
    TextScreenTest::TearDown();
  }
  uint32_t Previous(uint32_t page) {
    uint32_t previous = 0xFF;
    uint32_t entry = 0;
    return FindPreviousPage(page, &previous, &entry) == EFI_SUCCESS ? previous : 0xFF;
  }
};

TEST_F(PageHistoryTest, EscapeReturnsAlongTheChainAndATabSwitchForgetsIt) {
  EXPECT_EQ(Previous(1), 0xFFu) << "an empty history knows nothing";
  // Page 1, then through two submenus to 3 and 4.
  RecordPageVisit(0, 1);
  RecordPageVisit(1, 3);
  RecordPageVisit(3, 4);
  EXPECT_EQ(Previous(4), 3u) << "the page it was entered from, not its parent 1";
  EXPECT_EQ(Previous(3), 1u);
  EXPECT_EQ(Previous(1), 0xFFu) << "the first page has no predecessor";
  // Going back to 3 cuts the history there.
  RecordPageVisit(4, 3);
  EXPECT_EQ(PageHistory().count, 2u);
  EXPECT_EQ(Previous(4), 0xFFu);
  ClearPageHistory();
  EXPECT_EQ(Previous(3), 0xFFu);
}

TEST_F(PageHistoryTest, ASubmenuWithoutAnExistingTargetStaysOnThePage) {
  screen.currentPage = 2;
  for (const uint16_t target : {uint16_t{forms::kNoTargetPage}, uint16_t{40}}) {
    GoToPageRecord().pageId = target;
    OnSubmenuSelected(nullptr, nullptr, &GoToPageRecord());
    EXPECT_EQ(screen.currentPage, 2u);
    EXPECT_EQ(screen.redrawRequested, 0);
  }
  GoToPageRecord().pageId = 3;
  OnSubmenuSelected(nullptr, nullptr, &GoToPageRecord());
  EXPECT_EQ(screen.currentPage, 3u);
  EXPECT_EQ(screen.pageSwitch, PAGE_SWITCH_ENTERED);
}

}  // namespace
