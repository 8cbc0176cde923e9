// One node of an expandable tree shown in a vertical list: a one-line title with an expander
// icon on its left and, while the pointer is over the node, an action icon on its right, and
// child widgets (usually nodes themselves) indented below it. The expander, Left and Right
// collapse and expand it; the action icon and Enter activate it; Up and Down walk the visible
// tree and Page Up and Page Down move by one viewport of the list, which scrolls to the node
// that takes the focus.
#pragma once

#include <cstdint>

#include "gui/elements/TreeLayout.h"
#include "gui/widgets/ContainerClasses.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/Widget.h"

namespace gui {
class CLabel;
class CScrollView;
}  // namespace gui

namespace gui::widgets {

class CVerticalListContainer;

// The node's own attribute ids.
enum TREE_NODE_ATTRIBUTE : uint32_t {
  ATTR_TITLE_VERTICAL_ALIGNMENT = 328,
  ATTR_TITLE_X = 333,
  ATTR_EXPANDABLE = 348,
  ATTR_EXPANDED_ICON = 599,
  ATTR_COLLAPSED_ICON = 600,
  ATTR_ACTION_ICON = 602,
  ATTR_ACTION_HOVER_ICON = 603,
};

// How ScrollIntoList lines the node up with the list's viewport.
enum TREE_SCROLL : int32_t {
  TREE_SCROLL_TOP = 1,     // the node's top at the viewport's top
  TREE_SCROLL_BOTTOM = 2,  // the node's title row ending at the viewport's bottom
};

class CTreeNodeContainer final : public CWidget {
 public:
  // The title row's height; the expander column's width is TREE_EXPANDER_WIDTH + 1.
  static constexpr int32_t kTitleHeight = 23;

  explicit CTreeNodeContainer(CElement* parent);

  void Paint(CCacheSurface& surface) override;
  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer text) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return body_; }
  void Activate() override;

  void Collapse();
  void Expand();
  CVerticalListContainer* FindListContainer() const;
  CTreeNodeContainer* FindParentNode() const;
  // The frame of the node before (after) this one in the visible tree, or none.
  CElement* PreviousNode(bool fromItself) const;
  CElement* NextNode(bool skipChildren) const;
  static void ScrollIntoList(CElement* content, CElement* element, CElement* viewport,
                             int32_t mode);

  CElement* Body() const { return body_; }
  CLabel* Title() const { return titleLabel_; }
  CTreeLayout* Layout() const { return treeLayout_; }
  bool Expanded() const { return expanded_; }
  bool HiddenByState() const { return hiddenByState_; }
  bool ActionHover() const { return actionHover_; }

  uint8_t expandable = 0;
  uint16_t collapsedIconId = 0;
  uint16_t expandedIconId = 0;
  uint16_t actionIconId = 0;
  uint16_t actionHoverIconId = 0;

 private:
  ~CTreeNodeContainer() override = default;
  void SetChildrenShown(bool shown);
  void PageBy(bool down);
  bool InActionArea(int32_t x, int32_t y) const;
  int32_t ClientWidth() const;

  CElement* body_ = nullptr;
  CTreeLayout* treeLayout_ = nullptr;
  CLabel* titleLabel_ = nullptr;
  ValueBuffer titleText_;
  int32_t lastContentHeight_ = -1;
  bool expanded_ = false;
  bool hiddenByState_ = false;
  bool actionHover_ = false;
};

// The node behind an element, or none when its controller is no tree node.
CTreeNodeContainer* AsTreeNode(const CElement* element);

}  // namespace gui::widgets
