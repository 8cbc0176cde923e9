// A row or a column: the visible children that take part in the layout are placed one after
// another from a start offset with a gap between them. The other coordinate is left alone.
#pragma once

#include <cstdint>

#include "gui/elements/ItemLayout.h"

namespace gui {

enum STACK_ORIENTATION : int32_t {
  STACK_HORIZONTAL = 0,  // along x; any other value stacks along y
  STACK_VERTICAL = 1,
};

class CStackLayout final : public CItemLayout {
 public:
  // With one reference, the creator's.
  CStackLayout(int32_t orientation, int32_t startOffset, int32_t spacing)
      : orientation_(orientation), startOffset_(startOffset), spacing_(spacing) {}

  void Layout(CElement* element) override;
  void OnChildAdded(CElement* element, CElement* child) override;
  void OnChildRemoved(CElement* element, CElement* child) override;

  void SetOrientation(int32_t orientation) { orientation_ = orientation; }
  void SetStartOffset(int32_t offset) { startOffset_ = offset; }
  void SetSpacing(int32_t spacing) { spacing_ = spacing; }
  int32_t Orientation() const { return orientation_; }
  int32_t StartOffset() const { return startOffset_; }
  int32_t Spacing() const { return spacing_; }

 private:
  int32_t orientation_;
  int32_t startOffset_;
  int32_t spacing_;
};

}  // namespace gui
