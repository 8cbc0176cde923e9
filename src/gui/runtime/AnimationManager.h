// Time-based work without threads: up to 400 running animations, advanced on every animation
// event of the loop, with their progress reported to the animation objects.
#pragma once

#include <array>
#include <cstdint>

#include "gui/runtime/AppInterfaces.h"

namespace gui {

inline constexpr size_t MAX_ANIMATIONS = 400;
inline constexpr uint32_t ANIMATION_MARKER_UNSET = 0xFFFFFFFF;

class CAnimation;

// The part of an animation that the manager reads and writes.
struct ANIMATION_RECORD {
  uint64_t startTime = 0;  // ms
  uint64_t lastTick = 0;
  uint64_t pauseTime = 0;  // first tick that saw it stopped; 0 while not paused
  uint32_t duration = 0;
  uint8_t repeat = 0;
  uint32_t delay = 0;
  uint32_t reversed = 0;
  uint8_t autoReverse = 0;
  uint8_t running = 0;
  double progress = 0;
  CAnimation* listener = nullptr;
  std::array<uint32_t, 5> markers{ANIMATION_MARKER_UNSET, ANIMATION_MARKER_UNSET,
                                  ANIMATION_MARKER_UNSET, ANIMATION_MARKER_UNSET,
                                  ANIMATION_MARKER_UNSET};
  int32_t slot = -1;
};

class CAnimationManager final : public IAppEventHandler {
 public:
  static CAnimationManager& Instance();

  // One tick, whatever the event.
  void OnAppEvent(uint32_t type, uint32_t argument) override;

  // The slot that already holds the record, else the first free one; −1 when all are taken.
  int32_t Place(ANIMATION_RECORD* record);
  void Remove(ANIMATION_RECORD* record);
  // Raises the application's animation-pending flag unless the manager already did.
  void EnsureTicking();
  bool Animating() const { return animating_ != 0; }
  int32_t HandlerIndex() const { return handlerIndex_; }

 private:
  CAnimationManager();
  // True when the record is still in its slot after a call that may have destroyed it.
  bool StillThere(size_t slot, const ANIMATION_RECORD* record) const {
    return slots_[slot] == record;
  }
  bool TickOne(size_t slot, uint64_t now);

  uint8_t animating_ = 0;
  int32_t handlerIndex_ = -1;
  std::array<ANIMATION_RECORD*, MAX_ANIMATIONS> slots_{};
};

// An animation object: its own listener. Start puts it into the manager; destroying it takes
// it out.
class CAnimation {
 public:
  CAnimation() { record_.listener = this; }
  virtual ~CAnimation();
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  void Start();
  void Stop() { record_.running = 0; }
  ANIMATION_RECORD& Record() { return record_; }
  const ANIMATION_RECORD& Record() const { return record_; }

  virtual void OnStart() {}
  virtual void OnFinished() {}
  virtual void OnRestarted() {}
  virtual void OnStep() {}

 private:
  ANIMATION_RECORD record_;
};

}  // namespace gui
