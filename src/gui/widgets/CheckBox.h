// A box with a mark, drawn from the pictures of one image package: the package of the normal
// picture, with the ids of the normal (unticked box), hovered (ticked box), focused (unticked
// box with focus, also the focus mark over a ticked box) and hovered-and-focused (ticked box
// under the pointer) pictures. Its owner sets `ticked`; a press only reports.
#pragma once

#include <cstdint>

#include "gui/widgets/DeferredCall.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CCheckBox : public CWidget {
 public:
  explicit CCheckBox(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void Activate() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return box_; }
  void UpdateVisualState() override;

  CElement* BoxElement() const { return box_; }
  CElement* MarkElement() const { return mark_; }

  uint8_t ticked = 0;

 protected:
  ~CCheckBox() override;

 private:
  static void RunClick(CWidget& target, uint64_t argument);
  void ShowBox(size_t slot);

  CElement* box_ = nullptr;
  CElement* mark_ = nullptr;
  CDeferredCall* clickAction_ = nullptr;
};

}  // namespace gui::widgets
