// Text labels, list rows and value bars: what they show, how they size, what they report.
#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/widgets/ListItem.h"
#include "gui/widgets/TextLabel.h"
#include "gui/widgets/ValueBar.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

class LabelsAndBars : public ControlsFixture {};

TEST_F(LabelsAndBars, AnEmptyTextClearsTheLabelAndAFailedOneKeepsTheTextShown) {
  auto* label = Make<CTextLabel>(10, 10, 150, 30);
  label->GetElement()->SetAutoHeight(true);
  AttributeList attributes;
  label->ApplyAttributes(attributes.Head());
  label->SetValueType(VALUE_TYPE_STRING);
  label->SetText(ValueBuffer::FromText(u"Boot order"));
  EXPECT_EQ(label->TextObject().Text(), u"Boot order");
  EXPECT_GT(label->GetElement()->GetHeight(), 0);
  // A type with no text: the old text stays alive and shown.
  label->SetValueType(999);
  label->SetText(ValueBuffer::FromText(u"ignored"));
  EXPECT_EQ(label->TextObject().Text(), u"Boot order");
  EXPECT_EQ(label->TextObject().Text().data(), label->FormattedText().data());
  label->SetValueType(VALUE_TYPE_STRING);
  label->SetText(ValueBuffer::FromText(u""));
  EXPECT_TRUE(label->TextObject().Text().empty());
  EXPECT_EQ(label->GetElement()->GetHeight(), 0);
}

TEST_F(LabelsAndBars, AMinimumHeightHoldsForShortTextsOnly) {
  auto* label = Make<CTextLabel>(10, 10, 150, 30);
  label->GetElement()->SetAutoHeight(true);
  AttributeList attributes;
  attributes.U16(ATTR_MIN_HEIGHT, 40);
  label->ApplyAttributes(attributes.Head());
  label->SetValueType(VALUE_TYPE_STRING);
  label->SetText(ValueBuffer::FromText(u"One line"));
  EXPECT_EQ(label->GetElement()->GetHeight(), 40);
  label->SetText(
      ValueBuffer::FromText(u"A text long enough to take three lines in a box this wide"));
  EXPECT_GT(label->GetElement()->GetHeight(), 40);
  EXPECT_EQ(label->GetElement()->GetHeight(), label->TextElement()->GetHeight());
}

TEST_F(LabelsAndBars, APressReachesTheCallbackOnlyFromANormalLabel) {
  auto* label = Make<CTextLabel>(10, 10, 150, 30);
  label->SetCallback(&ReportLog::Callback);
  label->SetUserData(log_.UserData());
  label->OnClick(1, 1, 1, nullptr);
  EXPECT_EQ(log_.Codes(), std::vector<int32_t>{ITEM_EVENT_PRESS});
  label->SetState(WIDGET_STATE_DISABLED);
  label->OnClick(1, 1, 1, nullptr);
  label->SetState(WIDGET_STATE_HIDDEN);
  label->OnClick(1, 1, 1, nullptr);
  EXPECT_EQ(log_.reports.size(), 1u);
}

TEST_F(LabelsAndBars, AListItemReportsEnterOnlyWithAnOwnerAndTheFocus) {
  auto* item = Owned(Make<CListItem>(0, 40, 200, 30));
  EXPECT_TRUE(item->OnKey(KEYCODE_ENTER));
  EXPECT_EQ(log_.Codes(), std::vector<int32_t>{ITEM_EVENT_ACTIVATE});
  EXPECT_FALSE(item->OnKey(KEYCODE_TAB));
  item->SetUserData(~0ull);
  item->OnKey(KEYCODE_ENTER);
  item->SetUserData(log_.UserData());
  item->SetFocusable(false);
  item->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(log_.reports.size(), 1u);
}

TEST_F(LabelsAndBars, TheBarLengthFollowsTheValueAndNeverWraps) {
  struct Case {
    uint32_t value, fullScale;
    int32_t width, length;
  };
  const Case cases[] = {
      {50, 0, 102, 50},
      {150, 100, 102, 150},
      {0, 100, 102, 0},
      {50'000'000, 100'000'000, 202, 100},  // v × 100 passes 32 bits
      {4'000'000'000u, 4'000'000'000u, 102, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueBarLength(c.value, c.fullScale, c.width), c.length) << c.value;
  auto* bar = Make<CValueBar>(10, 60, 102, 12);
  bar->SetText(ValueOf(uint32_t{30}), 60);
  EXPECT_EQ(bar->Bar()->GetWidth(), 50);
  EXPECT_EQ(bar->Bar()->GetBackgroundColor(), VALUE_BAR_COLOR);
}

TEST_F(LabelsAndBars, Sheet) {
  auto* label = Make<CTextLabel>(10, 10, 180, 30);
  label->GetElement()->SetAutoHeight(true);
  AttributeList attributes;
  label->ApplyAttributes(attributes.Head());
  label->SetValueType(VALUE_TYPE_STRING);
  label->SetText(ValueBuffer::FromText(u"Boot priorities"));
  auto* item = Make<CListItem>(10, 45, 180, 24);
  item->GetElement()->SetBackgroundColor(0xFF203040);
  item->SetValueType(VALUE_TYPE_STRING);
  item->SetText(ValueBuffer::FromText(u"Launch the EFI shell"));
  auto* bar = Make<CValueBar>(10, 100, 180, 14);
  bar->SetText(ValueOf(uint32_t{40}), 0);
  WriteSheet("labels-and-bars");
  EXPECT_TRUE(ScreenHas(10, 10, 180, 25, 0xFF404040) || ScreenHas(10, 10, 180, 25, 0xFF414141));
  EXPECT_TRUE(ScreenHas(11, 101, 60, 10, VALUE_BAR_COLOR));
  EXPECT_FALSE(ScreenHas(100, 101, 80, 10, VALUE_BAR_COLOR));
}

}  // namespace
}  // namespace gui::widgets::test
