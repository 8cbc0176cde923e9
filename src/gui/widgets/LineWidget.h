// A horizontal separator across the widget: a two-pixel bar through the middle of its client
// area in the widget's text colour, white when the screen gives none.
#pragma once

#include "gui/widgets/Divider.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CLine final : public CWidget {
 public:
  static constexpr int32_t kThickness = 2;
  static constexpr uint32_t kDefaultColour = 0xFFFFFFFF;

  explicit CLine(CElement* parent);

  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return bar_; }

 private:
  ~CLine() override = default;
  void Centre();

  CElement* bar_ = nullptr;  // the divider's element
};

}  // namespace gui::widgets
