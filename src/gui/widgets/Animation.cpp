#include "gui/widgets/Animation.h"

namespace gui::widgets {

double EaseLinear(const CAnimation& animation) { return animation.Progress(); }

double EaseOutQuad(const CAnimation& animation) {
  const double p = animation.Progress();
  return p * (2 - p);
}

double EaseInCubic(const CAnimation& animation) {
  const double p = animation.Progress();
  return p * p * p;
}

CAnimation::CAnimation(uint32_t duration, EasingFunction easing, CAnimationTarget* target,
                       uint32_t targetId)
    : easing_(easing), target_(target), targetId_(targetId) {
  Record().duration = duration;
}

void CAnimation::NotifyStart() {
  if (target_ != nullptr) target_->OnStart(targetId_);
}

void CAnimation::NotifyFinish() {
  if (target_ != nullptr) target_->OnFinish(targetId_);
}

void CAnimation::NotifyStep() {
  if (target_ == nullptr) return;
  const double eased = easing_ != nullptr ? easing_(*this) : Progress();
  target_->OnStep(targetId_, eased);
}

}  // namespace gui::widgets
