// The widget that holds one page, or one independent area, of a screen. Its children sit in its
// own element; the navigation messages that focused widgets send up become focus moves among
// them, by the container's navigation mode. It reports periodic refreshes to its owner, and a
// screen can slide a page in from the right or fade it out.
#pragma once

#include <cstdint>

#include "gui/elements/TimerList.h"
#include "gui/widgets/Animation.h"
#include "gui/widgets/ContainerClasses.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

enum NAV_MODE : int32_t {
  NAV_WRAP = 0,         // wraps at both ends
  NAV_WRAP_TOP = 1,     // wraps only under the main window; else passes the move on
  NAV_ROW = 2,          // left and right only, tab wraps
  NAV_PASS_DOWN = 3,    // down goes to the container above, up is ignored
  NAV_PASS_UP = 4,      // up goes to the container above, down is ignored
  NAV_PASS_BOTH = 5,    // up and down go to the container above
  NAV_IGNORE_BOTH = 6,  // up and down are ignored
  NAV_PASS_ALL = 7,     // every move goes to the container above
};

inline constexpr uint32_t ATTR_NAV_MODE = 353;
inline constexpr uint32_t ATTR_REFRESH_PERIOD = 354;
inline constexpr uint32_t ATTR_CLIP_CONTENT = 405;

class CPageContainer : public CWidget, private ITimerCallback {
 public:
  static constexpr uint32_t kSlideDuration = 400;  // ms

  explicit CPageContainer(CElement* parent);

  bool OnKey(uint64_t code) override;
  void OnTimer(uint64_t) override { Report(ITEM_EVENT_REFRESH); }
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return GetElement(); }

  // Slides the page in from the right, or with `fade` set fades it out.
  void StartSlide();

  uint8_t fade = 0;
  int32_t navigationMode = NAV_WRAP_TOP;

  uint32_t RefreshTimer() const { return refreshTimer_; }
  CAnimation& SlideAnimation() { return slide_; }

 protected:
  ~CPageContainer() override;
  // The children's focus and the focus-in notice, shared with the other page containers.
  void TakeFocusNotice(bool updateHighlight);
  // True when messages are the container's to handle at all.
  bool HandlesMessages() const;
  // The controller of the nearest ancestor that has one.
  CController* AncestorController() const;
  void PassOn(uint32_t code);

 private:
  static constexpr uint32_t kSlideTarget = 1;

  void OnTimerTick() override { Report(ITEM_EVENT_REFRESH); }
  void OnStep(uint32_t targetId, double eased) override;
  void OnFinish(uint32_t targetId) override;
  bool MoveByList(int32_t direction, int32_t fallback);
  void StopRefreshTimer();
  void NavigateWrapping(uint32_t code);
  void NavigateRow(uint32_t code);

  int32_t fromX_ = 0;
  int32_t fromY_ = 0;
  int32_t toX_ = 0;
  int32_t toY_ = 0;
  int32_t homeX_ = 0;
  int32_t homeY_ = 0;
  int32_t rememberedX_ = -1;
  int32_t rememberedY_ = -1;
  CAnimation slide_{kSlideDuration, EaseInCubic, this, kSlideTarget};
  uint32_t refreshTimer_ = 0;
};

}  // namespace gui::widgets
