// The layout of a tree node's body: the visible rows (the title, then the child nodes that are
// shown) in a column indented past the expander, and the height of what they cover.
#pragma once

#include <cstdint>

#include "gui/elements/ItemLayout.h"

namespace gui {

// Room on the left of every row for the node's expander icon.
inline constexpr int32_t TREE_EXPANDER_WIDTH = 20;

class CTreeLayout final : public CItemLayout {
 public:
  // With one reference, the creator's; no margins and no content height yet (−1).
  CTreeLayout() = default;

  void Layout(CElement* element) override;
  void OnChildAdded(CElement* element, CElement* child) override;
  void OnChildRemoved(CElement* element, CElement* child) override;

  void SetIndent(int32_t indent) { indent_ = indent; }
  void SetTopMargin(int32_t margin) { topMargin_ = margin; }
  void SetSpacing(int32_t spacing) { spacing_ = spacing; }
  int32_t ContentHeight() const { return contentHeight_; }
  // The child nodes, without the title.
  int32_t ChildCount() const { return static_cast<int32_t>(ItemCount()); }
  int32_t FocusIndex() const { return focusIndex_; }
  void SetFocusIndex(int32_t index) { focusIndex_ = index; }

 private:
  int32_t indent_ = 0;
  int32_t topMargin_ = 0;
  int32_t spacing_ = 0;
  int32_t contentHeight_ = -1;
  int32_t focusIndex_ = 0;
};

}  // namespace gui
