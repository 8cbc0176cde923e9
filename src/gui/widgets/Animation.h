// A widget animation: the runtime's animation object driving a target through an easing curve.
// The owner sets the duration, the easing and the target, then starts it; the manager's ticks
// reach the target as eased progress, tagged with the target id so that one target can tell
// several animations apart.
#pragma once

#include <cstdint>

#include "gui/runtime/AnimationManager.h"

namespace gui::widgets {

class CAnimation;

class CAnimationTarget {
 public:
  virtual void OnStart(uint32_t) {}
  virtual void OnFinish(uint32_t) {}
  virtual void OnStep(uint32_t targetId, double eased) = 0;

 protected:
  ~CAnimationTarget() = default;
};

// Maps the animation's linear progress to the eased one.
using EasingFunction = double (*)(const CAnimation& animation);
double EaseLinear(const CAnimation& animation);
double EaseOutQuad(const CAnimation& animation);
double EaseInCubic(const CAnimation& animation);

class CAnimation final : public gui::CAnimation {
 public:
  CAnimation() = default;
  CAnimation(uint32_t duration, EasingFunction easing, CAnimationTarget* target,
             uint32_t targetId = 0);

  double Progress() const { return Record().progress; }
  bool Running() const { return Record().running != 0; }
  void SetDuration(uint32_t ms) { Record().duration = ms; }
  void SetEasing(EasingFunction easing) { easing_ = easing; }
  void SetTarget(CAnimationTarget* target, uint32_t targetId = 0) {
    target_ = target;
    targetId_ = targetId;
  }
  void SetReversed(bool on) { Record().reversed = on ? 1 : 0; }
  void SetAutoReverse(bool on) { Record().autoReverse = on ? 1 : 0; }
  void SetRepeat(bool on) { Record().repeat = on ? 1 : 0; }

  void NotifyStart();
  void NotifyFinish();
  void NotifyStep();

 private:
  void OnStart() override { NotifyStart(); }
  void OnFinished() override { NotifyFinish(); }
  void OnStep() override { NotifyStep(); }

  EasingFunction easing_ = EaseLinear;
  CAnimationTarget* target_ = nullptr;
  uint32_t targetId_ = 0;
};

}  // namespace gui::widgets
