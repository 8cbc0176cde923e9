#include <gtest/gtest.h>

#include "gui/elements/MainWindow.h"
#include "gui/elements/TimerList.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

using Controllers = ElementFixture;

TEST_F(Controllers, TheCreatorsReferenceOutlivesTheElement) {
  auto* controller = new CountingController;
  CElement* e = Box(root_, 0, 0, 1, 1, 0);
  e->SetController(controller);
  EXPECT_EQ(controller->RefCount(), 2);
  root_->RemoveChild(e);
  EXPECT_EQ(controller->RefCount(), 1);
  EXPECT_EQ(controller->GetElement(), nullptr);
  controller->Release();  // deleted here; the sanitizer sees a leak or a double free
}

TEST_F(Controllers, AReplacedControllerIsReleased) {
  auto* first = new CountingController;
  first->Retain();
  CElement* e = Box(root_, 0, 0, 1, 1, 0);
  e->SetController(first);
  first->Release();  // the creator's reference
  Attach(e, new CountingController);
  EXPECT_EQ(first->RefCount(), 1);
  first->Release();
}

TEST_F(Controllers, ClassesCompareByTheAddressOfTheirName) {
  static const char kName[] = "CTreeNodeContainer";
  static const char kCopy[] = "CTreeNodeContainer";
  auto* controller = new CountingController;
  EXPECT_FALSE(controller->IsKindOf(nullptr));
  controller->SetClassId(kName);
  EXPECT_TRUE(controller->IsKindOf(kName));
  EXPECT_FALSE(controller->IsKindOf(kCopy));
  controller->Release();
  controller->Release();
}

TEST_F(Controllers, APressBubblesWithTheCoordinatesOfThePressedElement) {
  CElement* widget = Box(root_, 0, 0, 50, 50, 0);
  auto* handler = Attach(widget, new CountingController);
  CElement* frame = Box(widget, 10, 10, 30, 30, 0);
  Attach(frame, new CController);  // keeps the default, which passes the press on
  CElement* inner = Box(frame, 5, 5, 5, 5, 0);
  inner->OnPointerDown(3, 4, 1, inner);
  EXPECT_EQ(handler->downX, 3);
}

class Recorder final : public ITimerCallback {
 public:
  explicit Recorder(std::vector<int>* log, int id) : log_(log), id_(id) {}
  void OnTimerTick() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

class TimerController final : public CController {
 public:
  explicit TimerController(std::vector<int>* log) : log_(log) {}
  void OnTimer(uint64_t argument) override { log_->push_back(static_cast<int>(argument)); }

 private:
  std::vector<int>* log_;
};

TEST_F(Controllers, TimersFireOnTheirPeriodElementTimersFirst) {
  CTimerList& timers = CTimerList::Instance();
  timers.Reset();
  EXPECT_GE(timers.tickerIndex, 0);
  std::vector<int> log;
  Recorder every3(&log, 3);
  EXPECT_EQ(timers.AddCallbackTimer(&every3, 3), TIMER_ID_FLAG);
  CElement* page = Box(root_, 0, 0, 1, 1, 0);
  Attach(page, new TimerController(&log));
  timers.elementTimers[0] = {1, page, 3, 3, 100};
  for (int i = 0; i < 6; ++i) timers.Tick();
  EXPECT_EQ(log, (std::vector<int>{100, 3, 100, 3}));
  root_->RemoveChild(page);  // the row no longer names it
  EXPECT_EQ(timers.elementTimers[0].element, nullptr);
  timers.Tick();
  timers.Tick();
  timers.Tick();
  EXPECT_EQ(log.back(), 3);
  timers.Reset();
}

TEST_F(Controllers, TheSixtyFifthCallbackTimerIsRefusedAndAFreedRowIsReused) {
  CTimerList& timers = CTimerList::Instance();
  timers.Reset();
  std::vector<int> log;
  Recorder r(&log, 0);
  for (size_t i = 0; i < MAX_CALLBACK_TIMERS; ++i) timers.AddCallbackTimer(&r, 1);
  EXPECT_EQ(timers.AddCallbackTimer(&r, 1), TIMER_ID_NONE);
  timers.callbackTimers[5].used = 0;
  EXPECT_EQ(timers.AddCallbackTimer(&r, 1), TIMER_ID_FLAG + 5);
  timers.callbackTimers[7] = {1, &r, 0, 0};  // period 0 never fires
  timers.Tick();
  EXPECT_EQ(log.size(), MAX_CALLBACK_TIMERS - 1);
  timers.Reset();
}

TEST_F(Controllers, TheMainWindowHoldsItsOnlyReference) {
  EXPECT_EQ(CMainWindow::Instance().RefCount(), 1);
  EXPECT_EQ(&CMainWindow::Instance(), &CMainWindow::Instance());
}

}  // namespace
}  // namespace gui::test
