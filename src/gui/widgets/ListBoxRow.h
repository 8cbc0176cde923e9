// One row of a list box: a text label with white text that breaks anywhere, focusable, whose
// click or Enter runs the activation call its list handed it, with the row's index.
#pragma once

#include <cstdint>

#include "gui/widgets/DeferredCall.h"
#include "gui/widgets/TextLabel.h"

namespace gui::widgets {

class CListBoxRow : public CTextLabel {
 public:
  CListBoxRow(CElement* parent, int32_t rowWidth);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  // The row paints its focus but tells no ancestor: its list box holds the focus.
  void OnFocusIn() override;
  void Activate() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return nullptr; }

  // Keeps the call (one more reference) and the argument it is run with.
  void SetActivateCall(CDeferredCall* call, int32_t argument);
  int32_t ActivateArgument() const { return argument_; }

 protected:
  ~CListBoxRow() override;

 private:
  CDeferredCall* call_ = nullptr;
  int32_t argument_ = 0;
};

}  // namespace gui::widgets
