// Children in rows that wrap, any of which can be dragged along its row to a new place.
#pragma once

#include <cstdint>

#include "gui/widgets/DragLayout.h"

namespace gui::widgets {

class CHorizontalDragLayout final : public CDragLayout {
 public:
  // With one reference, the creator's.
  CHorizontalDragLayout() = default;

  void Layout(CElement* element) override;

  void SetLeftMargin(int32_t v) { leftMargin_ = v; }
  void SetTopMargin(int32_t v) { topMargin_ = v; }
  void SetHorizontalSpacing(int32_t v) { horizontalSpacing_ = v; }
  void SetVerticalSpacing(int32_t v) { verticalSpacing_ = v; }

 private:
  ~CHorizontalDragLayout() override = default;
  void OnWatchX() override;
  void OnWatchY() override;
  void OnChildJoined(CElement* child) override;

  int32_t leftMargin_ = 0;
  int32_t topMargin_ = 0;
  int32_t horizontalSpacing_ = 0;
  int32_t verticalSpacing_ = 0;
};

}  // namespace gui::widgets
