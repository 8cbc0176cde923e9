// A live display of the platform clock: the date, the weekday and the time of day (hours and
// minutes), with a small button. A callback timer rewrites the texts on every tick of the
// timer list (100 ms); pressing the button, Enter or a click reports ITEM_EVENT_ACTIVATE.
#pragma once

#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/elements/TimerList.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Widget.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

class CClock : public CWidget, private ITimerCallback {
 public:
  explicit CClock(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void Activate() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return date_->GetElement(); }
  void UpdateVisualState() override;

  CButton& Button() const { return *button_; }
  CLabel& DateLabel() const { return *date_; }
  CLabel& TimeLabel() const { return *time_; }
  CLabel& WeekdayLabel() const { return *weekday_; }
  uint32_t TimerId() const { return timerId_; }
  uint64_t Weekday() const { return weekdayNumber_; }

 protected:
  ~CClock() override;

 private:
  static void OnButton(uint64_t userData, int32_t* code, int32_t* arguments);
  void OnTimerTick() override;
  // Reads the platform's time and rewrites the three texts.
  void Refresh();

  CButton* button_ = nullptr;
  CLabel* date_ = nullptr;
  CLabel* time_ = nullptr;
  CLabel* weekday_ = nullptr;
  ValueBuffer dateText_;
  ValueBuffer timeText_;
  ValueBuffer weekdayText_;
  uint32_t timerId_ = TIMER_ID_NONE;
  uint64_t weekdayNumber_ = 0;
};

}  // namespace gui::widgets
