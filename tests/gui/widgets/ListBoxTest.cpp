// List boxes: rows from option lists, the highlight's moves and scrolling, picks and steps.
#include "gui/widgets/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyMap.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

class ListBoxTest : public ControlsFixture {
 protected:
  // The texts live as long as the test: option lists borrow them.
  OPTION_LIST* Options(const std::vector<std::u16string>& texts) {
    texts_.push_back(texts);
    const auto& kept = texts_.back();
    OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(kept.size()), nullptr);
    for (size_t i = 0; i < kept.size(); ++i) {
      list->items[i].valueType = VALUE_TYPE_STRING;
      list->items[i].text = kept[i].c_str();
    }
    return list;
  }
  static std::vector<std::u16string> Numbered(int count) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i) {
      const std::string s = "Option " + std::to_string(i);
      texts.emplace_back(s.begin(), s.end());
    }
    return texts;
  }
  CListBox* List(const std::vector<std::u16string>& texts, int32_t height = 120) {
    auto* list = Owned(Make<CListBox>(10, 10, 180, height));
    list->SetFocusable(true);
    AttributeList attributes;
    attributes.Int(ATTR_LIST_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_LIST_COLOR + 3, static_cast<int32_t>(0xFF1C6CFE));
    list->ApplyAttributes(attributes.Head());
    list->SetDataKind(DATA_KIND_OPTION_LIST);
    list->BindData(Options(texts));
    list->SetValueType(VALUE_TYPE_OPTION);
    list->SetText(ValueOf(uint16_t{0}));
    return list;
  }
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      AdvanceMs(60);
      Pass();
    }
  }
  bool InView(CListBox* list, int32_t index) {
    const CElement* row = list->Row(index)->GetElement();
    const CElement* view = list->Client();
    return row->GetAbsoluteY() >= view->GetAbsoluteY() &&
           row->GetAbsoluteY() + row->GetHeight() <= view->GetAbsoluteY() + view->GetHeight();
  }
  std::vector<std::vector<std::u16string>> texts_;
};

TEST_F(ListBoxTest, TenRowsShowAndTheHighlightScrollsWithoutWrapping) {
  CListBox* list = List(Numbered(25));
  int32_t tenRows = 0;
  for (int i = 0; i < 10; ++i) tenRows += list->Row(i)->GetElement()->GetHeight();
  EXPECT_EQ(list->GetElement()->GetHeight(), tenRows + 8);
  for (int i = 0; i < 9; ++i) list->OnKey(KEYCODE_DOWN);
  Settle();
  EXPECT_FALSE(InView(list, 10));
  list->OnKey(KEYCODE_DOWN);
  Settle();
  EXPECT_EQ(list->HighlightedIndex(), 10);
  EXPECT_TRUE(InView(list, 10));
  list->OnKey(KEYCODE_END);
  Settle();
  EXPECT_EQ(list->HighlightedIndex(), 24);
  EXPECT_TRUE(InView(list, 24));
  list->OnKey(KEYCODE_DOWN);
  EXPECT_EQ(list->HighlightedIndex(), 24);
  list->OnKey(KEYCODE_ENTER);
  ASSERT_FALSE(log_.reports.empty());
  EXPECT_EQ(log_.reports.back().code, ITEM_EVENT_ACTIVATE);
  EXPECT_EQ(log_.reports.back().argument, 24);
}

TEST_F(ListBoxTest, AStatusMarkerIsNoRowAndNoChoice) {
  CListBox* list = List({u"Auto", u"Manual", u"[:R 05 Rxxxx]Error"});
  EXPECT_EQ(list->RowCount(), 2);
  list->OnKey(KEYCODE_DOWN);
  list->OnKey(KEYCODE_DOWN);
  EXPECT_EQ(list->HighlightedIndex(), 1);
  list->OnKey(KEYCODE_PAGE_UP);
  list->OnKey(KEYCODE_PAGE_DOWN);
  EXPECT_EQ(list->HighlightedIndex(), 1);
  list->SetText(ValueOf(uint16_t{2}));  // the marker's index names no row
  EXPECT_EQ(list->HighlightedIndex(), 1);
  list->SetText(ValueOf(uint16_t{1}));
  list->OnKey(KEYCODE_PLUS);
  EXPECT_EQ(list->SelectedIndex(), 0);
  EXPECT_EQ(log_.reports.back().argument, 0);
}

TEST_F(ListBoxTest, AnyRowOfTheValueTakesTheHighlightAndComesIntoView) {
  CListBox* list = List(Numbered(15));
  list->SetText(ValueOf(uint16_t{12}));
  EXPECT_EQ(list->HighlightedIndex(), 12);
  EXPECT_TRUE(InView(list, 12));
  list->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(log_.reports.back().argument, 12);
}

TEST_F(ListBoxTest, StepsKeepAFocusableListReportingPicksAndEscape) {
  CListBox* list = List({u"A", u"B", u"C"});
  list->OnKey(KEYCODE_PLUS);
  list->OnKey(KEYCODE_PLUS);
  list->OnKey(KEYCODE_PLUS);  // C wraps to A
  EXPECT_EQ(list->SelectedIndex(), 0);
  EXPECT_TRUE(list->GetElement()->GetFocusable());
  list->OnKey(KEYCODE_ESCAPE);
  EXPECT_EQ(log_.reports.back().code, ITEM_EVENT_CANCEL);
  std::vector<int32_t> steps;
  for (const Reported& r : log_.reports)
    if (r.code == ITEM_EVENT_ACTIVATE) steps.push_back(r.argument);
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 0}));
  // A list that takes no focus still reports its steps, and stays unfocusable.
  list->SetFocusable(false);
  list->OnKey(KEYCODE_MINUS);
  EXPECT_EQ(log_.reports.back().argument, 2);
  EXPECT_FALSE(list->GetElement()->GetFocusable());
}

TEST_F(ListBoxTest, AShorterBindingLeavesNoRowsBehind) {
  CListBox* list = List(Numbered(6));
  list->BindData(Options({u"One", u"Two"}));
  EXPECT_EQ(list->RowCount(), 2);
  int children = 0;
  for (CElement* c = list->Content()->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    ++children;
  EXPECT_EQ(children, 2);
  EXPECT_EQ(list->Row(1)->TextObject().Text(), u"Two");
}

TEST_F(ListBoxTest, ColourPrefixesAndAbsentTextsAreReadSafely) {
  CListBox* list = List({u"[:C 0A FFFF0000 FF000000 Overheated sensor", u"[:C 0A FF", u""});
  EXPECT_EQ(list->Row(0)->TextObject().Text(), u"Overheated");
  EXPECT_EQ(list->Row(0)->textColors[VISUAL_NORMAL], 0xFFFF0000u);
  EXPECT_EQ(list->Row(1)->TextObject().Text(), u"[:C 0A FF");  // too short: plain text
  OPTION_LIST* absent = Options({u"x"});
  absent->items[0].text = nullptr;
  list->BindData(absent);
  EXPECT_TRUE(list->Row(0)->TextObject().Text().empty());
}

TEST_F(ListBoxTest, AModalPopupTakesThePickAndEndsItsLoop) {
  CListBox* list = List({u"A", u"B"});
  PopupPick() = {1, 0, -1};
  CApplication::Instance().modalExit = 0;
  list->OnKey(KEYCODE_DOWN);
  list->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(PopupPick().picked, 1);
  EXPECT_EQ(PopupPick().index, 1);
  EXPECT_EQ(CApplication::Instance().modalExit, 1);
  EXPECT_TRUE(log_.reports.empty());
  PopupPick() = {};
  AttributeList attributes;
  attributes.Byte(ATTR_CANCEL_ON_CLICK_ELSEWHERE, 1);
  list->ApplyAttributes(attributes.Head());
  list->OnReleaseOutside(0, 0, 1, container_);
  EXPECT_EQ(log_.Codes(), std::vector<int32_t>{ITEM_EVENT_CANCEL});
}

TEST_F(ListBoxTest, Sheet) {
  CListBox* list = List({u"Boot from disk", u"Boot from USB",
                         u"[:C 07 FFFF5050 FF301010 Network boot", u"EFI shell"});
  list->SetText(ValueOf(uint16_t{1}));
  list->OnFocusIn();
  WriteSheet("list-box");
  EXPECT_TRUE(ScreenHas(10, 10, 180, 120, 0xFF1C6CFE));
}

}  // namespace
}  // namespace gui::widgets::test
