// A single column (or, turned, a single row) whose children can be dragged along it to a new
// place; the other coordinate stays put. Each pass measures the length of the content.
#pragma once

#include <cstdint>

#include "gui/widgets/DragLayout.h"

namespace gui::widgets {

class CVerticalDragLayout final : public CDragLayout {
 public:
  // With one reference, the creator's.
  CVerticalDragLayout() = default;

  void Layout(CElement* element) override;

  void SetOrientation(int32_t v) { orientation_ = v; }
  void SetMargin(int32_t v) { margin_ = v; }
  void SetSpacing(int32_t v) { spacing_ = v; }
  int32_t Orientation() const { return orientation_; }
  // Along y for a column, along x for a row; −1 before the first pass.
  int32_t ExtentY() const { return extentY_; }
  int32_t ExtentX() const { return extentX_; }
  DRAG_AXIS Axis() const { return orientation_ == 1 ? DRAG_AXIS_Y : DRAG_AXIS_X; }

 private:
  ~CVerticalDragLayout() override = default;
  void OnWatchX() override;
  void OnWatchY() override;
  bool HomeOnJoin() const override { return true; }
  void Watch(DRAG_AXIS axis);

  int32_t orientation_ = 1;
  int32_t margin_ = 0;
  int32_t spacing_ = 0;
  int32_t extentY_ = -1;
  int32_t extentX_ = -1;
};

}  // namespace gui::widgets
