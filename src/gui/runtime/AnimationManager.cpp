#include "gui/runtime/AnimationManager.h"

#include "gui/runtime/Application.h"
#include "gui/runtime/TimeBase.h"

namespace gui {

CAnimationManager& CAnimationManager::Instance() {
  static CAnimationManager* manager = new CAnimationManager();
  return *manager;
}

CAnimationManager::CAnimationManager() {
  handlerIndex_ = CApplication::Instance().AddEventHandler(this, APP_EVENT_ANIMATE, 0);
}

// A record keeps the slot it has: looking only for the first free one could place a restarted
// animation a second time, ahead of its own slot, and tick it twice per pass.
int32_t CAnimationManager::Place(ANIMATION_RECORD* record) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i] == record) return static_cast<int32_t>(i);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i] != nullptr) continue;
    slots_[i] = record;
    return static_cast<int32_t>(i);
  }
  return -1;
}

void CAnimationManager::Remove(ANIMATION_RECORD* record) {
  for (ANIMATION_RECORD*& slot : slots_)
    if (slot == record) slot = nullptr;
}

void CAnimationManager::EnsureTicking() {
  if (animating_ != 0) return;
  CApplication::Instance().animationPending = 1;
  animating_ = 1;
}

// Advances one record; false when it is no longer running (or no longer there). Every call
// into the animation may destroy it, so its slot is looked at again after each.
bool CAnimationManager::TickOne(size_t slot, uint64_t now) {
  ANIMATION_RECORD* r = slots_[slot];
  r->lastTick = now;
  if (r->running == 0) {
    if (r->pauseTime == 0) r->pauseTime = now;
    return false;
  }
  if (r->pauseTime != 0) {
    r->startTime += now - r->pauseTime;
    r->pauseTime = 0;
  }
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(r->startTime);
  if (elapsed < static_cast<uint64_t>(r->delay) + r->duration) {
    // Before the delay has passed the run has not begun: it stands at its start.
    const double t = elapsed < r->delay || r->duration == 0
                         ? 0.0
                         : static_cast<double>(elapsed - r->delay) / r->duration;
    r->progress = r->reversed != 0 ? 1.0 - t : t;
    if (r->listener != nullptr) r->listener->OnStep();
    return StillThere(slot, r) && r->running != 0;
  }
  r->progress = r->reversed != 0 ? 0.0 : 1.0;
  if (r->listener != nullptr) {
    r->listener->OnStep();
    if (!StillThere(slot, r)) return false;
    r->listener->OnFinished();
    if (!StillThere(slot, r)) return false;
  }
  if (r->autoReverse != 0) {
    r->reversed = r->reversed != 0 ? 0 : 1;
    r->startTime = now;
    if (r->listener != nullptr) r->listener->OnRestarted();
    if (!StillThere(slot, r)) return false;
  } else if (r->repeat != 0) {
    r->startTime = now;
  } else {
    r->running = 0;
  }
  return r->running != 0;
}

void CAnimationManager::OnAppEvent(uint32_t, uint32_t) {
  const uint64_t now = NowMilliseconds();
  bool anyRunning = false;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i] != nullptr && TickOne(i, now)) anyRunning = true;
  if (anyRunning) {
    CApplication::Instance().animationPending = 1;
    animating_ = 1;
  } else {
    animating_ = 0;
  }
}

CAnimation::~CAnimation() { CAnimationManager::Instance().Remove(&record_); }

void CAnimation::Start() {
  record_.startTime = NowMilliseconds();
  record_.pauseTime = 0;
  record_.running = 1;
  OnStart();
  CAnimationManager& manager = CAnimationManager::Instance();
  record_.slot = manager.Place(&record_);
  manager.EnsureTicking();
}

}  // namespace gui
