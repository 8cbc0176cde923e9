// A panel that waits off to the side: when the pointer touches its top-right corner it slides in
// from the right (700 ms), and when the pointer leaves it to the left it slides out again and
// hides. Its children take the focus only while it is open.
#pragma once

#include <cstdint>

#include "gui/elements/StackLayout.h"
#include "gui/widgets/Animation.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CSlidePanelContainer final : public CWidget {
 public:
  static constexpr uint32_t kSlideDuration = 700;  // ms
  static constexpr int32_t kCorner = 20;           // the corner that opens it, in px

  explicit CSlidePanelContainer(CElement* parent);

  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return body_; }

  CElement* Body() const { return body_; }
  CStackLayout& Stack() { return *stack_; }
  bool Open() const { return open_ != 0; }
  bool Sliding() const { return sliding_ != 0; }

 private:
  static constexpr uint32_t kSlideTarget = 1;

  ~CSlidePanelContainer() override = default;
  void OnStep(uint32_t targetId, double eased) override;
  void OnFinish(uint32_t targetId) override;
  void Slide(bool in);
  void RegisterChildren(bool enabled);

  CElement* body_ = nullptr;
  CStackLayout* stack_ = nullptr;
  CAnimation slide_{kSlideDuration, EaseInCubic, this, kSlideTarget};
  uint8_t showing_ = 0;
  uint8_t sliding_ = 0;
  uint8_t open_ = 0;
  uint8_t homeUnset_ = 1;
  int32_t fromX_ = 0;
  int32_t fromY_ = 0;
  int32_t toX_ = 0;
  int32_t toY_ = 0;
  int32_t homeX_ = 0;
  int32_t homeY_ = 0;
};

}  // namespace gui::widgets
