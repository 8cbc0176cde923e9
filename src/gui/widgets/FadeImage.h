// Two stacked views of one picture that change from the old picture to a new one in 400 ms:
// the new one slides in from the right while the old one fades out, or, in zoom mode, grows from
// nothing. A click is reported to the owner.
#pragma once

#include <cstdint>

#include "gui/widgets/Animation.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CFadeImage final : public CWidget {
 public:
  static constexpr uint32_t kTransitionDuration = 400;  // ms

  explicit CFadeImage(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return GetElement(); }
  void UpdateVisualState() override;

  // The new picture; the old view keeps the picture the attributes gave.
  void SetImageId(uint16_t id);
  void StartTransition();

  CElement* NewView() const { return newView_; }
  CElement* OldView() const { return oldView_; }
  bool Running() const { return running_ != 0; }
  uint32_t zoom = 0;

 private:
  ~CFadeImage() override = default;
  void OnStep(uint32_t targetId, double eased) override;
  void OnFinish(uint32_t targetId) override;
  bool Inactive() const;

  CElement* newView_ = nullptr;
  CElement* oldView_ = nullptr;
  CAnimation transition_{kTransitionDuration, EaseLinear, this, 1};
  uint8_t running_ = 0;
  int32_t fromX_ = 0;
  int32_t fromY_ = 0;
  int32_t toX_ = 0;
  int32_t toY_ = 0;
  int32_t homeX_ = 0;
  int32_t homeY_ = 0;
  int32_t homeWidth_ = 0;
  int32_t homeHeight_ = 0;
};

}  // namespace gui::widgets
