// A scrolling column (or row) of widgets that the user puts in a new order by dragging them:
// the boot lists. The arrow keys move the focus along it and scroll the focused child into
// view; a drop relinks the children in their new order, gives the focus list that order and
// reports the children's ids in it to the owner.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/widgets/VerticalDragLayout.h"
#include "gui/widgets/Widget.h"

namespace gui {
class CScrollView;
}

namespace gui::widgets {

enum DRAG_LIST_MODE : int32_t {
  DRAG_LIST_COLUMN = 0,
  DRAG_LIST_ROW = 1,
};

// What SetText may hand over: ids for the children, in sibling order, one for each.
struct DRAG_ID_LIST {
  uint32_t kind;  // DATA_KIND_OPTION_LIST
  uint8_t count;
  const uint16_t* ids;
};

// The argument of the ITEM_EVENT_ACTIVATE a drop reports: the children's ids in the new order,
// as many as there are children in it.
struct DRAG_ORDER {
  const uint16_t* ids;
  uint32_t count;
};

class CVerticalDragListContainer final : public CWidget {
 public:
  explicit CVerticalDragListContainer(CElement* parent);

  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer text) override;
  CElement* GetClientElement() const override { return content_; }

  // Lays the children out again and scrolls back to the start.
  void ResetLayout();

  CVerticalDragLayout& Layout() { return *layout_; }
  CScrollView* View() const { return view_; }
  const std::vector<uint16_t>& Ids() const { return ids_; }
  int32_t passOn = 1;

 private:
  ~CVerticalDragListContainer() override = default;
  int32_t Mode() const { return parameters[0]; }
  bool Step(bool forward);
  bool Inside(const CElement& e) const;
  // Before the client's start, or past its end, along the mode's axis.
  bool Before(const CElement& e) const;
  bool Beyond(const CElement& e) const;
  int32_t KeyMargin() const;

  CScrollView* view_ = nullptr;
  CElement* content_ = nullptr;
  CVerticalDragLayout* layout_ = nullptr;
  int32_t cachedExtentY_ = -1;
  int32_t cachedExtentX_ = -1;
  bool followsContent_ = false;
  std::vector<uint16_t> ids_;
};

}  // namespace gui::widgets
