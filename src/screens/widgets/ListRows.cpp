/*
 * Points a new option list at the caller's strings and binds it to the node's list box, then
 * selects the first row.
 */
#include "screens/widgets/ListRows.h"

#include <algorithm>

#include "gui/widgets/BoundData.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/Widget.h"

namespace screens {

void BindListRows(PageNode* node, const std::vector<std::u16string>& rows) {
  using namespace gui::widgets;
  if (node == nullptr || node->widget == nullptr) return;
  // Capping before the cast matters: 300 rows would otherwise wrap to a count of 44.
  const size_t count = std::min(rows.size(), kMaxListRows);
  OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(count), nullptr);
  if (list == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    list->items[i].valueType = VALUE_TYPE_STRING;
    list->items[i].text = rows[i].c_str();
  }
  node->widget->BindData(list);
  // The cast is unchecked, so the node must be a list box.
  if (auto* box = static_cast<CListBox*>(node->widget)) {
    box->SetSelectedIndex(0);
    box->Highlight(0, false);
  }
}

}  // namespace screens
