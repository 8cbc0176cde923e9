// A display-only bar whose filled length shows a value against a full scale: the progress bar
// of the progress popup and the update screens. A value past the full scale is not cut: the
// bar runs on and the client element clips it.
#pragma once

#include <cstdint>

#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t VALUE_BAR_COLOR = 0xFFF08040;

// The filled length for a value on a track of the element's width less 2; a full scale of 0
// counts as 100. Reckoned in 64 bits, so large values and scales never wrap.
int32_t ValueBarLength(uint32_t value, uint32_t fullScale, int32_t elementWidth);

class CValueBar : public CWidget {
 public:
  explicit CValueBar(CElement* parent);

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetValueType(uint32_t type) override { CWidget::SetValueType(type); }
  // A value against the full scale of 100.
  void SetText(ValueBuffer value) override { SetText(std::move(value), 0); }
  void SetText(ValueBuffer value, uint32_t fullScale);
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return GetElement(); }

  CElement* Bar() const { return bar_; }

 protected:
  ~CValueBar() override = default;

 private:
  CElement* bar_ = nullptr;
};

}  // namespace gui::widgets
