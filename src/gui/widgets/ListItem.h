// A list row that stands on its own in a page: its parent's width wide, and its activation
// (a click or Enter) reports ITEM_EVENT_ACTIVATE to its owner.
#pragma once

#include "gui/widgets/ListBoxRow.h"

namespace gui::widgets {

class CListItem : public CListBoxRow {
 public:
  explicit CListItem(CElement* parent);

  bool OnKey(uint64_t code) override;
  // Tells the ancestors, unlike a row inside a list box.
  void OnFocusIn() override;

 protected:
  ~CListItem() override = default;
};

}  // namespace gui::widgets
