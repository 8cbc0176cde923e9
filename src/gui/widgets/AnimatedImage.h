// A picture of the front end's image package that either spins (a fan turning at a speed the
// screen picks) or steps through a short sequence of frames. Every cycle of its frame
// animation moves it on by one tick.
#pragma once

#include <cstdint>

#include "gui/widgets/Animation.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

// The frames of the sequence, counted down from the first.
inline constexpr uint16_t SIX_FRAMES_FIRST = 1844;  // 1844 down to 1839
inline constexpr uint16_t TEN_FRAMES_FIRST = 1854;  // 1854 down to 1845

class CAnimatedImage final : public CWidget {
 public:
  static constexpr uint32_t kTickDuration = 50;  // ms
  static constexpr uint16_t kTurn = 24;          // degrees per tick

  using FrameCallback = void (*)(uint64_t tickCount);

  explicit CAnimatedImage(CElement* parent);

  void Paint(CCacheSurface& surface) override;
  CElement* GetClientElement() const override { return GetElement(); }

  void SetSpeedMode(uint8_t mode);
  void SetRunning(bool on);
  // The picture the next paint draws.
  uint16_t PictureId() const;

  CAnimation& FrameAnimation() { return frames_; }
  uint16_t angle = 0;
  uint16_t fixedImageId = 0;
  uint16_t secondImageId = 0;
  uint8_t running = 0;
  FrameCallback frameCallback = nullptr;
  uint64_t tickCount = 0;
  int32_t frame = 0;
  uint32_t tenFrames = 0;
  uint8_t rotate = 1;

 private:
  ~CAnimatedImage() override = default;
  void OnFinish(uint32_t targetId) override;
  void OnStep(uint32_t, double) override {}

  CAnimation frames_{kTickDuration, EaseLinear, this, 0};
};

}  // namespace gui::widgets
