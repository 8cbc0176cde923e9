// The application's tables, input polling and loops on the fake firmware.
#include <deque>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "engine/input/KeyCodeProtocol.h"

namespace gui::test {
namespace {

// Key codes as the key map gives them: scan code × 1000 + character, +1 when shift is held.
uint64_t TestKeyMap(KEY_CODE_RECORD* key) {
  return key->ScanCode * 1000u + key->UnicodeChar + ((key->KeyShiftState & 3) != 0 ? 1 : 0);
}

struct FakeKeyCode {
  KEY_CODE_PROTOCOL protocol{nullptr, ReadKey, nullptr};
  std::deque<KEY_CODE_RECORD> queue;

  static EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL* self, KEY_CODE_RECORD* key) {
    auto* fake = reinterpret_cast<FakeKeyCode*>(self);
    if (fake->queue.empty()) return EFI_NOT_READY;
    *key = fake->queue.front();
    fake->queue.pop_front();
    return EFI_SUCCESS;
  }
};

// Records what the application hands on, as text.
struct Recorder final : IKeyListener, IPointerListener {
  std::vector<std::string> log;
  void OnKey(uint64_t code) override { log.push_back("key " + std::to_string(code)); }
  void AddFocusTarget(CElement*, bool) override {}
  void FocusFirst() override {}
  void UpdateFocusTargets(CElement**, uint32_t) override {}
  void InsertFocusTargets(CElement*, CElement**, uint32_t) override {}
  void RemoveFocusTargets(CElement*, CElement**, uint32_t) override {}
  void Clear() override {}
  void EnsureFocus() override {}
  void SetFocus(CElement*) override {}
  void KillFocus(CElement*) override {}
  bool FindFocusTarget(int32_t, CElement**) override { return false; }
  void OnPointerMove(uint32_t x, uint32_t y, uint32_t) override { Add("move", x, y); }
  void OnLeftDown(uint32_t x, uint32_t y, uint32_t) override { Add("left down", x, y); }
  void OnLeftUp(uint32_t x, uint32_t y, uint32_t) override { Add("left up", x, y); }
  void OnRightDown(uint32_t x, uint32_t y, uint32_t) override { Add("right down", x, y); }
  void OnRightUp(uint32_t x, uint32_t y, uint32_t) override { Add("right up", x, y); }
  void OnMiddleButton(uint32_t x, uint32_t y, uint32_t) override { Add("middle", x, y); }
  void ClearHover() override {}
  void Add(const char* what, uint32_t x, uint32_t y) {
    log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

struct FakePointer final : IPointerDevice {
  std::deque<APP_POINTER_STATE> reports;
  int refreshes = 0;
  EFI_STATUS Read(APP_POINTER_STATE* state) override {
    if (reports.empty()) return EFI_NOT_READY;
    *state = reports.front();
    reports.pop_front();
    return EFI_SUCCESS;
  }
  void Refresh() override { ++refreshes; }
};

class Application : public RuntimeFixture {
 protected:
  void SetUp() override {
    firmware_.system()->ConsoleInHandle = firmware_.NewHandle();
    EFI_HANDLE console = firmware_.system()->ConsoleInHandle;
    firmware_.Install(&console, KEY_CODE_PROTOCOL_GUID, &keys_.protocol);
    RuntimeFixture::SetUp();
    app_.defaultKeyMap = TestKeyMap;
    app_.keyListeners[0] = &recorder_;
    app_.pointerListeners[0] = &recorder_;
    app_.pointerDevice = &pointer_;
  }
  static KEY_CODE_RECORD Key(uint16_t scan, char16_t c, uint32_t shift = 0, uint8_t toggle = 0) {
    KEY_CODE_RECORD key{};
    key.ScanCode = scan;
    key.UnicodeChar = c;
    key.KeyShiftState = shift;
    key.KeyToggleState = toggle;
    return key;
  }
  static APP_POINTER_STATE Report(uint32_t x, uint32_t y, uint8_t left, uint8_t right = 0,
                                  uint8_t middle = 0, uint8_t up = 0, uint8_t down = 0) {
    return {x, y, left, right, middle, up, down};
  }

  CApplication& app_ = CApplication::Instance();
  FakeKeyCode keys_;
  Recorder recorder_;
  FakePointer pointer_;
};

struct CountingHandler final : IAppEventHandler {
  std::vector<uint32_t> arguments;
  void OnAppEvent(uint32_t, uint32_t argument) override { arguments.push_back(argument); }
};

TEST_F(Application, EventHandlersFillTenRowsAndRunInRowOrderForTheirType) {
  std::vector<CountingHandler> handlers(11);
  for (uint32_t i = 0; i < 10; ++i)
    EXPECT_EQ(app_.AddEventHandler(&handlers[i], i < 5 ? APP_EVENT_PAINT : APP_EVENT_LAYOUT, i),
              static_cast<int32_t>(i));
  EXPECT_EQ(app_.AddEventHandler(&handlers[10], APP_EVENT_PAINT, 0), -1);
  app_.DispatchEvent(APP_EVENT_LAYOUT);
  EXPECT_TRUE(handlers[0].arguments.empty());
  EXPECT_EQ(handlers[7].arguments, std::vector<uint32_t>{7});
}

struct CountingTicker final : ITicker {
  int ticks = 0;
  void Tick() override { ++ticks; }
};

TEST_F(Application, TickersCatchUpOnEveryMissedIntervalWithoutDrift) {
  CountingTicker ticker;
  AdvanceMs(1000);
  const auto now = static_cast<int64_t>(firmware_.Now() / 10000);
  app_.tickers[3] = {&ticker, 100, now - 350};
  app_.RunTickers();
  EXPECT_EQ(ticker.ticks, 3);
  EXPECT_EQ(app_.tickers[3].last, now - 50);
  app_.RunTickers();
  EXPECT_EQ(ticker.ticks, 3);
}

TEST_F(Application, OnlyTheFirstKeyOfABurstIsDispatchedAndPartialKeysAreNone) {
  keys_.queue = {Key(0, u'a'), Key(0, u'b'), Key(0, u'c')};
  EXPECT_EQ(app_.PollKeyboard(), 0);
  EXPECT_EQ(recorder_.log, std::vector<std::string>{"key 97"});
  EXPECT_TRUE(keys_.queue.empty());
  keys_.queue = {Key(0, 0, 0, EFI_KEY_STATE_EXPOSED)};
  EXPECT_EQ(app_.PollKeyboard(), -1);
  EXPECT_EQ(recorder_.log.size(), 1u);
}

TEST_F(Application, WheelActsAsUpAndDownWithoutTheLastKeysModifiers) {
  keys_.queue = {Key(0, u'A', 0x80000001)};
  app_.PollKeyboard();
  pointer_.reports = {Report(10, 20, 0), Report(500, 500, 0, 0, 0, 1),
                      Report(500, 500, 0, 0, 0, 0, 1)};
  app_.PollPointer();
  app_.PollPointer();
  app_.PollPointer();
  EXPECT_EQ(recorder_.log,
            (std::vector<std::string>{"key 66", "move 10,20", "key 1000", "key 2000"}));
  EXPECT_EQ(app_.pointerX, 10u);  // a wheel report does not move the pointer
  EXPECT_EQ(app_.pointerY, 20u);
}

TEST_F(Application, ButtonChangesArriveInTheirOrder) {
  pointer_.reports = {Report(1, 1, 1),    Report(2, 2, 0, 0, 1), Report(3, 3, 0, 1),
                      Report(4, 4, 1, 0), Report(5, 5, 1),       Report(6, 6, 0)};
  for (int i = 0; i < 6; ++i) app_.PollPointer();
  EXPECT_EQ(recorder_.log,
            (std::vector<std::string>{"left down 1,1", "middle 2,2", "left up 2,2",
                                      "right down 3,3", "left down 4,4", "right up 4,4", "move 5,5",
                                      "left up 6,6", "move 6,6"}));
  EXPECT_EQ(app_.PollPointer(), -1);
}

TEST_F(Application, TextInputExServesWhenThereIsNoKeyCodeInterface) {
  struct FakeTextInputEx {
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL protocol{};
    static EFI_STATUS EFIAPI Read(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
      *key = {{3, u'x'}, {0x80000002, 0}};
      return EFI_SUCCESS;
    }
  } textInput;
  textInput.protocol.ReadKeyStrokeEx = FakeTextInputEx::Read;
  EFI_HANDLE console = firmware_.system()->ConsoleInHandle;
  firmware_.Install(&console, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &textInput.protocol);
  ASSERT_EQ(firmware_.Uninstall(console, KEY_CODE_PROTOCOL_GUID, &keys_.protocol), EFI_SUCCESS);
  app_.Reset();
  app_.defaultKeyMap = TestKeyMap;
  app_.keyListeners[0] = &recorder_;
  EXPECT_EQ(app_.PollKeyboard(), 0);
  EXPECT_EQ(recorder_.log, std::vector<std::string>{"key 3121"});
}

// Runs once per loop pass (the pointer is read in every pass): the outer dialog opens an inner
// one in its first pass, the inner one closes in its own first pass, as a "No" button would.
struct NestedDialogs final : IPointerDevice {
  CApplication& app;
  int depth = 0;
  int outerPasses = 0;
  explicit NestedDialogs(CApplication& a) : app(a) {}
  EFI_STATUS Read(APP_POINTER_STATE*) override {
    if (depth == 1) {
      if (++outerPasses == 1) {
        depth = 2;
        app.RunModal();
        depth = 1;
      } else if (outerPasses == 5) {
        app.modalExit = 1;
      }
    } else if (depth == 2) {
      app.modalExit = 1;
    }
    return EFI_NOT_READY;
  }
  void Refresh() override {}
};

TEST_F(Application, ClosingAnInnerDialogLeavesTheOuterOneRunning) {
  NestedDialogs dialogs(app_);
  app_.pointerDevice = &dialogs;
  dialogs.depth = 1;
  app_.RunModal();
  EXPECT_EQ(dialogs.outerPasses, 5);
  EXPECT_EQ(app_.modalExit, 0);
}

TEST_F(Application, ASinglePassRequestRunsExactlyOnePass) {
  pointer_.reports = {Report(1, 1, 0), Report(2, 2, 0)};
  gModalSinglePass = 1;
  app_.RunModal();
  gModalSinglePass = 0;
  EXPECT_EQ(recorder_.log, std::vector<std::string>{"move 1,1"});
}

TEST_F(Application, OnlyTheMainLoopSwitchesPagesDrainsPackagesAndRefreshesThePointer) {
  int switches = 0;
  int drains = 0;
  app_.showDeferredPage = [&] { ++switches; };
  app_.drainPackages = [&] { ++drains; };
  gPageSwitchPending = 1;
  gModalSinglePass = 1;
  app_.RunModal();
  gModalSinglePass = 0;
  EXPECT_EQ(switches + drains + pointer_.refreshes, 0);
  app_.quit = 1;  // cleared on entry: the loop runs until a pass sets it
  struct Quitter final : ITicker {
    CApplication* app;
    void Tick() override { app->quit = 1; }
  } quitter;
  quitter.app = &app_;
  app_.tickers[0] = {&quitter, 1, -1000};
  app_.Run();
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(drains, 1);
  EXPECT_EQ(pointer_.refreshes, 1);
  EXPECT_EQ(gPageSwitchPending, 0);
}

TEST_F(Application, CancellingTheCaptureReleasesFarFromThePressAndDropsTheOtherListeners) {
  PressPoint press{40, 40};
  app_.pressPoint = &press;
  struct PressWatcher final : IPointerListener {
    PressPoint* press;
    std::vector<int32_t> seen;
    void OnPointerMove(uint32_t, uint32_t, uint32_t) override {}
    void OnLeftDown(uint32_t, uint32_t, uint32_t) override {}
    void OnLeftUp(uint32_t, uint32_t, uint32_t) override { seen.push_back(press->x); }
    void OnRightDown(uint32_t, uint32_t, uint32_t) override {}
    void OnRightUp(uint32_t, uint32_t, uint32_t) override {}
    void OnMiddleButton(uint32_t, uint32_t, uint32_t) override {}
    void ClearHover() override {}
  } first, second;
  first.press = second.press = &press;
  app_.pointerListeners[0] = &first;
  app_.pointerListeners[2] = &second;
  app_.CancelPointerCapture();
  EXPECT_EQ(first.seen, std::vector<int32_t>{100});
  EXPECT_EQ(second.seen, std::vector<int32_t>{100});
  EXPECT_EQ(app_.pointerListeners[0], &first);
  EXPECT_EQ(app_.pointerListeners[2], nullptr);
  EXPECT_EQ(press.x, 40);
}

}  // namespace
}  // namespace gui::test
