// The one tooltip box of the screen: a white box with a label inside, sized to its text. Where
// it shows and when is the screens' business.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/Controller.h"

namespace gui {

class CLabel;

class CTooltip final : public CController {
 public:
  // Its element goes under the parent, hidden.
  explicit CTooltip(CElement* parent);

  // Shows a copy of the text, so the caller's may be temporary.
  void SetText(std::u16string_view text);

  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;

  CLabel* Label() const { return label_; }

 private:
  ~CTooltip() override = default;

  CLabel* label_ = nullptr;
  std::vector<char16_t> text_;
};

}  // namespace gui
