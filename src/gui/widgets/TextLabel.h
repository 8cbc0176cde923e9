// A widget that shows one formatted value as text (a prompt, a help line, a value) and sizes
// itself to it. Its colours follow its state; a click reports a press to its owner.
#pragma once

#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t ATTR_TEXT_VALIGN = 328;
inline constexpr uint32_t ATTR_MIN_HEIGHT = 402;

class CTextLabel : public CWidget {
 public:
  explicit CTextLabel(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return TextElement(); }
  void UpdateVisualState() override;

  CLabel& TextObject() const { return *label_; }
  CElement* TextElement() const { return label_->GetElement(); }
  // The text shown, which the label keeps a pointer to.
  std::u16string_view FormattedText() const { return formatted_.Text(); }
  uint16_t minimumHeight = 0;

 protected:
  ~CTextLabel() override = default;
  // Shows a text the widget holds from now on (the label points into it).
  void ShowText(ValueBuffer text);

 private:
  void FitToText();

  CLabel* label_ = nullptr;
  ValueBuffer formatted_;
  uint16_t textLength_ = 0;
};

}  // namespace gui::widgets
