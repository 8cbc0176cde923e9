// Widgets in wrapping rows that the user puts in a new order by dragging them; the focus order
// follows the new order, left to right.
#pragma once

#include "gui/widgets/HorizontalDragLayout.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CHorizontalDragContainer final : public CWidget {
 public:
  explicit CHorizontalDragContainer(CElement* parent);

  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return content_; }

  CHorizontalDragLayout& Layout() { return *layout_; }

 private:
  ~CHorizontalDragContainer() override = default;

  CElement* content_ = nullptr;
  CHorizontalDragLayout* layout_ = nullptr;
};

}  // namespace gui::widgets
