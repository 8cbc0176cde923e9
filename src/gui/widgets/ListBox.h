// An option list shown as a scrolling column of rows, at most ten high: the keyboard moves a
// highlight, a click or Enter picks a row, '+' and '-' step the chosen option with wrap-around.
// Option texts may carry a colour prefix; a status marker as the third of three options is no
// row. The rows always match the bound options: a shorter binding removes the rows it leaves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/elements/StackLayout.h"
#include "gui/widgets/ListBoxRow.h"
#include "gui/widgets/ListNavigation.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ScrollView.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

enum LIST_ATTRIBUTE : uint32_t {
  ATTR_LIST_AUTO_HEIGHT = 390,
  ATTR_CANCEL_ON_CLICK_ELSEWHERE = 408,
  ATTR_LIST_COLOR = 1010,  // 1010 to 1015
  ATTR_ROW_COLOR = 1016,   // 1016 to 1023
};

// The row colours by attribute: text and background of each look in turn.
enum ROW_COLOUR : size_t {
  ROW_NORMAL_TEXT,
  ROW_NORMAL_BACKGROUND,
  ROW_FOCUSED_TEXT,
  ROW_FOCUSED_BACKGROUND,
  ROW_HOVERED_TEXT,
  ROW_HOVERED_BACKGROUND,
  ROW_HOVERED_FOCUSED_TEXT,
  ROW_HOVERED_FOCUSED_BACKGROUND,
  ROW_COLOURS,
};

// The attribute id that sets one of the row colours.
constexpr uint32_t RowColourAttribute(ROW_COLOUR colour) {
  return ATTR_ROW_COLOR + static_cast<uint32_t>(colour);
}

class CListBox : public CWidget {
 public:
  explicit CListBox(CElement* parent);

  void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  // A click between rows is the list's own and goes no further.
  void OnClick(int32_t, int32_t, uint32_t, CElement*) override {}
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer value) override;
  void BindData(BOUND_DATA* record) override;
  CElement* GetClientElement() const override { return content_; }

  // Builds the rows of the bound options again at the list's width, which its owner may give
  // only after the binding.
  void Refit();
  // Run by a row's activation: the pick goes to the running popup or to the owner.
  void ChooseRow(int32_t index);
  // Moves the highlight to a row (an index that names no row is left alone) and brings it into
  // view, animated or at once.
  void Highlight(int32_t index, bool animate);

  int32_t SelectedIndex() const { return selected_; }
  int32_t HighlightedIndex() const { return highlighted_; }
  void SetSelectedIndex(int32_t index) { selected_ = static_cast<int16_t>(index); }
  const ListRows& Rows() const { return rows_; }
  int32_t RowCount() const { return static_cast<int32_t>(rowWidgets_.size()); }
  CListBoxRow* Row(int32_t index) const {
    return index >= 0 && index < RowCount() ? rowWidgets_[static_cast<size_t>(index)] : nullptr;
  }
  CElement* Content() const { return content_; }
  CScrollView& View() const { return *view_; }
  const OPTION_LIST* Options() const;

  std::array<uint32_t, ROW_COLOURS> rowColors{};
  uint8_t cancelOnClickElsewhere = 0;

 protected:
  ~CListBox() override = default;

 private:
  static void RunRow(CWidget& target, uint64_t index);
  CListBoxRow* MakeRow(int32_t index);
  void FillRow(CListBoxRow& row, const OPTION_ITEM& option);
  void MoveTo(int32_t index);
  void Step(ListMove move);
  int32_t PageUpTarget() const;
  int32_t PageDownTarget() const;

  int16_t selected_ = 0;
  int16_t highlighted_ = 0;
  ListRows rows_{};
  CElement* content_ = nullptr;
  CScrollView* view_ = nullptr;
  CStackLayout* stack_ = nullptr;
  std::vector<CListBoxRow*> rowWidgets_;
};

}  // namespace gui::widgets
