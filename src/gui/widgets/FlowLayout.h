// Places an element's children in rows from a start point, flowing around the children that are
// fixed in place (excluded from the layout), with a gap kept right of and below every occupied
// rectangle. Mode 3 fills from the bottom right instead. Each pass also measures the height of
// the content. The children it was given are its items: the order in which LinkFocusChain puts
// them back into the element's child list; a removed child leaves the items.
#pragma once

#include <cstdint>

#include "gui/elements/ItemLayout.h"

namespace gui::widgets {

enum FLOW_MODE : int32_t {
  FLOW_TOP_LEFT = 0,
  FLOW_BOTTOM_RIGHT = 3,
};

class CFlowLayout final : public CItemLayout {
 public:
  // With one reference, the creator's.
  CFlowLayout() = default;

  void Layout(CElement* element) override;
  void OnChildAdded(CElement* element, CElement* child) override;
  void OnChildRemoved(CElement* element, CElement* child) override;

  void SetStartX(int32_t x) { startX_ = x; }
  void SetStartY(int32_t y) { startY_ = y; }
  void SetGapX(int32_t gap) { gapX_ = gap; }
  void SetGapY(int32_t gap) { gapY_ = gap; }
  void SetMode(int32_t mode) { mode_ = mode; }
  int32_t Mode() const { return mode_; }
  // Of the last pass; −1 before the first.
  int32_t ContentHeight() const { return contentHeight_; }

 private:
  ~CFlowLayout() override = default;

  int32_t startX_ = 0;
  int32_t startY_ = 0;
  int32_t gapX_ = 0;
  int32_t gapY_ = 0;
  int32_t mode_ = FLOW_TOP_LEFT;
  int32_t contentHeight_ = -1;
};

}  // namespace gui::widgets
