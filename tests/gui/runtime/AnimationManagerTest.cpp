// Animations ticked on the fake clock.
#include "gui/runtime/AnimationManager.h"

#include <memory>
#include <string>
#include <vector>

#include "RuntimeFixture.h"

namespace gui::test {
namespace {

struct Recorded final : CAnimation {
  std::vector<std::string> log;
  std::unique_ptr<Recorded>* owner = nullptr;  // destroys itself on its first step when set
  void OnStep() override {
    log.push_back(std::to_string(static_cast<int>(Record().progress * 100)));
    if (owner != nullptr) owner->reset();
  }
  void OnFinished() override { log.emplace_back("finished"); }
  void OnRestarted() override { log.emplace_back("restarted"); }
};

class Animations : public RuntimeFixture {
 protected:
  void Tick(uint64_t afterMs) {
    AdvanceMs(afterMs);
    manager_.OnAppEvent(APP_EVENT_ANIMATE, 0);
  }
  CAnimationManager& manager_ = CAnimationManager::Instance();
};

TEST_F(Animations, ARunReportsItsProgressThenFinishesAndStops) {
  struct Case {
    uint32_t reversed;
    uint8_t autoReverse;
    uint8_t repeat;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {0, 0, 0, {"25", "100", "finished"}},
      {1, 0, 0, {"75", "0", "finished"}},
      {0, 1, 0, {"25", "100", "finished", "restarted", "75", "0", "finished", "restarted"}},
      {0, 0, 1, {"25", "100", "finished", "25", "100", "finished"}},
  };
  for (const Case& c : cases) {
    Recorded animation;
    animation.Record().duration = 400;
    animation.Record().reversed = c.reversed;
    animation.Record().autoReverse = c.autoReverse;
    animation.Record().repeat = c.repeat;
    animation.Start();
    EXPECT_TRUE(manager_.Animating());
    EXPECT_EQ(CApplication::Instance().animationPending, 1);
    Tick(100);
    Tick(300);
    if (c.autoReverse != 0 || c.repeat != 0) {
      Tick(100);
      Tick(300);
    }
    EXPECT_EQ(animation.log, c.log);
    EXPECT_EQ(animation.Record().running, c.autoReverse | c.repeat);
    animation.Stop();
    Tick(1);
    EXPECT_FALSE(manager_.Animating());
  }
}

TEST_F(Animations, AStoppedAnimationResumesWhereItWasPaused) {
  Recorded animation;
  animation.Record().duration = 400;
  animation.Start();
  Tick(100);
  animation.Stop();
  Tick(0);  // the tick that sees it stopped starts the pause
  Tick(1000);
  animation.Record().running = 1;
  Tick(100);
  // Everything from the stop to the first tick that sees it running again is pause.
  EXPECT_EQ(animation.log, (std::vector<std::string>{"25", "25"}));
  Tick(100);
  EXPECT_EQ(animation.log.back(), "50");
}

TEST_F(Animations, AnAnimationDestroyedByItsOwnStepIsLeftAloneAndTheOthersGoOn) {
  auto doomed = std::make_unique<Recorded>();
  doomed->owner = &doomed;
  doomed->Record().duration = 400;
  Recorded survivor;
  survivor.Record().duration = 400;
  doomed->Start();
  survivor.Start();
  Tick(100);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(survivor.log, std::vector<std::string>{"25"});
  Tick(100);
  EXPECT_EQ(survivor.log, (std::vector<std::string>{"25", "50"}));
}

TEST_F(Animations, WhenAllSlotsAreTakenANewAnimationIsNeverTicked) {
  std::vector<std::unique_ptr<Recorded>> running(MAX_ANIMATIONS);
  for (auto& a : running) {
    a = std::make_unique<Recorded>();
    a->Record().duration = 400;
    a->Start();
  }
  Recorded extra;
  extra.Record().duration = 400;
  extra.Start();
  EXPECT_EQ(extra.Record().slot, -1);
  Tick(100);
  EXPECT_TRUE(extra.log.empty());
  EXPECT_EQ(running.back()->log, std::vector<std::string>{"25"});
}

}  // namespace
}  // namespace gui::test
