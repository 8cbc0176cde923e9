// The once-a-second tick of a form page's refreshing controls: when each control reloads, what
// its driver is asked, and what the caller is told to draw again.
#include "screens/advanced/ControlTick.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/expr/HiiValue.h"
#include "forms/ifr/IfrOpcode.h"
#include "gui/widgets/KeyInputReady.h"
#include "platform/uefi/HiiFont.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using Bytes = std::vector<uint8_t>;
namespace ifr = forms::ifr;
using gui::widgets::gKeyInputReady;

constexpr uint16_t kListQuestion = 0x100;
constexpr uint16_t kActionQuestion = 0x200;

struct Call {
  EFI_BROWSER_ACTION action;
  uint16_t questionId;
  uint8_t type;
};
std::vector<Call>* gCalls = nullptr;

EFI_STATUS EFIAPI RecordCall(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                             uint16_t questionId, uint8_t type, EFI_IFR_TYPE_VALUE*,
                             EFI_BROWSER_ACTION_REQUEST*) {
  gCalls->push_back({action, questionId, type});
  return EFI_SUCCESS;
}

uint32_t Interval(uint8_t ifrInterval) {
  return static_cast<uint32_t>(ifrInterval) << forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT;
}

// A page of three rows: a date refreshing every 2 ticks, an interactive one-of of the board's
// Setup variable refreshing every tick, and an interactive action under SUPPRESS_IF (== 11)
// every 3 ticks.
class ControlTickTest : public forms::test::BoardCache {
 protected:
  ControlTickTest() {
    gCalls = &calls;
    firmware.SetVariable(u"Setup", forms::test::kSetupVendor, Bytes(455, 0));
    EXPECT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);
    access.Callback = RecordCall;
    EFI_HANDLE fontHandle = nullptr;  // the engine finds the HII protocols together
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    EFI_HANDLE agent = firmware.NewHandle();
    firmware.Install(&agent, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &access);
    constexpr EFI_GUID kList = {0x1C0E7A52, 0x33B1, 0x4E0D, {0x8A, 0, 0, 0, 0, 0, 0, 7}};
    handle = hii.Add(fake::PackageList(kList, {}), agent);

    oneOf = Bytes(ifr::kQuestionDataOffset + 1 + 3, 0);
    oneOf[0] = ifr::ONE_OF;
    oneOf[1] = static_cast<uint8_t>(oneOf.size());
    oneOf[ifr::kVarStoreInfoOffset] = 3;
    // SUPPRESS_IF (question 0x300 == 11) { ACTION } END
    polled = {ifr::SUPPRESS_IF, 2 | ifr::kScopeBit, ifr::EQ_ID_VAL, 6, 0x00, 0x03, 11, 0};
    polled.resize(polled.size() + 15, 0);
    polled[8] = ifr::ACTION;
    polled[9] = 15;
    polled.insert(polled.end(), {ifr::END, 2});

    date = Control(SETUP_CONTROL_KIND::DATE, Interval(10), nullptr);
    list = Control(SETUP_CONTROL_KIND::OPTION_SELECTOR,
                   Interval(10) | forms::SETUP_CONTROL_INTERACTIVE, oneOf.data());
    list.questionId = kListQuestion;
    list.variableIndex = forms::test::kSetupVariable;
    action = Control(SETUP_CONTROL_KIND::ACTION, Interval(3) | forms::SETUP_CONTROL_INTERACTIVE,
                     polled.data() + 8);
    action.questionId = kActionQuestion;
    action.conditionOpcode = reinterpret_cast<uintptr_t>(polled.data());

    AppendRow(0, date, 0);
    AppendRow(1, list, KEY_ONE_OF_VALUE);
    AppendRow(2, action, 0);
    gKeyInputReady = 1;
  }
  ~ControlTickTest() override {
    gCalls = nullptr;
    gKeyInputReady = 1;
    Navigation().currentFormRoot = nullptr;
  }

  SETUP_CONTROL_RECORD Control(SETUP_CONTROL_KIND kind, uint32_t flags, const uint8_t* op) {
    SETUP_CONTROL_RECORD control{};
    control.kind = static_cast<uint16_t>(kind);
    control.flags = flags;
    control.hiiHandle = handle;
    control.variableIndex = 0xFFFF;
    control.ifrOpcode = reinterpret_cast<uintptr_t>(op);
    return control;
  }
  void AppendRow(size_t at, SETUP_CONTROL_RECORD& control, uint32_t valueKey) {
    for (PageItem* item : {&rowItems[at], &valueItems[at]}) {
      item->source = ITEM_SOURCE_FORM;
      item->sourceRecord = &control;
    }
    rowItems[at].kind = ITEM_CONTROL_ROW;
    valueItems[at].kind = ITEM_CONTROL_VALUE;
    valueItems[at].refreshCountdown = ControlRefreshCountdown(control, 0);
    rows[at].item = &rowItems[at];
    values[at].item = &valueItems[at];
    values[at].itemKey = valueKey;
    AppendChildNode(&rows[at], &values[at]);
    AppendChildNode(&page, &rows[at]);
  }
  bool Tick() {
    ForEachNode(&page, [](PageNode* n) { n->refreshLevel = REFRESH_NONE; });
    calls.clear();
    bool changed = false;
    RefreshControlTick(&page, changed);
    return changed;
  }
  std::vector<uint8_t> Countdowns() const {
    return {valueItems[0].refreshCountdown, valueItems[1].refreshCountdown,
            valueItems[2].refreshCountdown};
  }
  size_t CallsFor(uint16_t question, EFI_BROWSER_ACTION browserAction) const {
    size_t count = 0;
    for (const Call& c : calls) count += c.questionId == question && c.action == browserAction;
    return count;
  }

  EFI_HII_CONFIG_ACCESS_PROTOCOL access{};
  EFI_HII_FONT_PROTOCOL font{};
  EFI_HII_HANDLE handle = nullptr;
  std::vector<Call> calls;
  Bytes oneOf, polled;
  SETUP_CONTROL_RECORD date{}, list{}, action{};
  PageItem rowItems[3], valueItems[3];
  PageNode page, rows[3], values[3];
};

TEST_F(ControlTickTest, EachControlReloadsByItsKindAndAsksItsDriver) {
  ASSERT_NE(handle, nullptr);
  Navigation().currentFormRoot = AdvancedModeRoot();
  EXPECT_EQ(Countdowns(), (std::vector<uint8_t>{2, 1, 3}));

  // The option list runs out on every tick: its driver is asked and its list is bound anew.
  EXPECT_TRUE(Tick());
  EXPECT_EQ(Countdowns(), (std::vector<uint8_t>{1, 1, 2}));
  EXPECT_EQ(CallsFor(kListQuestion, EFI_BROWSER_ACTION_CHANGING), 1u);
  EXPECT_EQ(CallsFor(kActionQuestion, EFI_BROWSER_ACTION_CHANGING), 0u);
  EXPECT_EQ(values[1].refreshLevel, REFRESH_VALUE);
  EXPECT_EQ(values[0].refreshLevel, REFRESH_NONE);

  // The date reloads in fifths of its interval and re-reads its value.
  EXPECT_TRUE(Tick());
  EXPECT_EQ(Countdowns(), (std::vector<uint8_t>{2, 1, 1}));
  EXPECT_EQ(values[0].refreshLevel, REFRESH_TEXT);

  // The polled action keeps its pace, asks its driver with its prompt and redraws every row.
  EXPECT_TRUE(Tick());
  EXPECT_EQ(Countdowns(), (std::vector<uint8_t>{1, 1, 3}));
  ASSERT_EQ(CallsFor(kActionQuestion, EFI_BROWSER_ACTION_CHANGING), 1u);
  for (const Call& c : calls)
    if (c.questionId == kActionQuestion) EXPECT_EQ(c.type, forms::IFR_TYPE_OTHER);
  for (const PageNode& row : rows) EXPECT_GE(row.refreshLevel, REFRESH_TEXT);
  EXPECT_GE(page.refreshLevel, REFRESH_TEXT);
}

TEST_F(ControlTickTest, OptionListsWaitWhileThePageTakesNoKeys) {
  gKeyInputReady = 0;
  EXPECT_FALSE(Tick());  // only the option list ran out, and it waits
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(values[1].refreshLevel, REFRESH_NONE);
  EXPECT_EQ(valueItems[1].refreshCountdown, 1);  // it comes round again on the next tick

  gKeyInputReady = 1;
  PageNode otherRoot;
  Navigation().currentFormRoot = &otherRoot;  // a value change outside the Advanced Mode
  EXPECT_TRUE(Tick());
  EXPECT_EQ(CallsFor(kListQuestion, EFI_BROWSER_ACTION_CHANGING), 1u);
  EXPECT_LT(values[1].refreshLevel, REFRESH_VALUE);
}

// A board value box is drawn again every third tick while the page takes keys; it asks no
// driver.
TEST_F(ControlTickTest, BoardValueBoxesRedrawOnTheirOwnRound) {
  PageItem boxItem;
  boxItem.source = ITEM_SOURCE_FORM;
  boxItem.sourceRecord = &list;
  boxItem.kind = ITEM_CONTROL_SUBITEM;
  boxItem.refreshInterval = 3;
  boxItem.refreshCountdown = 1;
  PageNode box;
  box.item = &boxItem;
  const auto tick = [&] {
    box.refreshLevel = REFRESH_NONE;
    bool changed = false;
    RefreshControlTick(&box, changed);
    return changed;
  };

  gKeyInputReady = 0;
  EXPECT_FALSE(tick());
  EXPECT_EQ(box.refreshLevel, REFRESH_NONE);
  EXPECT_EQ(boxItem.refreshCountdown, 3);

  gKeyInputReady = 1;
  EXPECT_FALSE(tick());
  EXPECT_FALSE(tick());
  EXPECT_TRUE(tick());
  EXPECT_EQ(box.refreshLevel, REFRESH_TEXT);
  EXPECT_EQ(boxItem.refreshCountdown, 3);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace screens
