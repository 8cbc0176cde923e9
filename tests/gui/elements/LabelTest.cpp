// The label sizes its element to its text and places the text in its box; the tooltip sizes
// its box around a copy of its text.
#include "gui/elements/Label.h"

#include <gtest/gtest.h>

#include "gui/elements/FontTable.h"
#include "gui/elements/Tooltip.h"
#include "gui/runtime/TextMeasure.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

class LabelTest : public ElementFixture {
 protected:
  void SetUp() override {
    ElementFixture::SetUp();
    root_->SetWidth(300);
    ASSERT_TRUE(CDisplay::Instance().Start(root_));
    label_ = new CLabel(root_);
    label_->Release();
    element_ = label_->GetElement();
  }
  // The width of the text in the label's typeface at its default size.
  static int32_t TextWidth(std::u16string_view text) {
    TextPaint paint;
    paint.font = canvas::Font(SelectTypeface(nullptr), 18);
    return MeasureTextWidth(text, paint);
  }
  // The rows of the screen in which the label left ink (anything not black).
  std::pair<int32_t, int32_t> InkRows() {
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t x = 0; x < 300; ++x)
        if ((ScreenAt(x, y) & 0x00FFFFFF) != 0) {
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }

  CLabel* label_ = nullptr;
  CElement* element_ = nullptr;
};

TEST_F(LabelTest, AutoSizeFitsOneLineAndGrowsByTheGlowMargin) {
  element_->SetAutoSize(true);
  label_->SetText(u"Boot");
  const int32_t width = element_->GetWidth();
  EXPECT_EQ(width, TextWidth(u"Boot"));
  EXPECT_EQ(element_->GetHeight(), 18 + 4 + 4);  // line height (size and extra) and the slack
  label_->SetText(u"");
  element_->SetDrawGlow(true);
  label_->SetText(u"Boot");
  EXPECT_EQ(element_->GetWidth(), width + 8);
  EXPECT_EQ(element_->GetHeight(), 26 + 8);
}

TEST_F(LabelTest, AutoWidthAndAutoHeightSetOneSideEach) {
  element_->SetWidth(40);
  element_->SetHeight(10);
  element_->SetAutoHeight(true);
  label_->SetText(u"one two three four");  // three or more lines in 40 px
  EXPECT_EQ(element_->GetWidth(), 40);
  EXPECT_GE(element_->GetHeight(), 3 * 22 + 4);
  element_->SetAutoHeight(false);
  element_->SetAutoWidth(true);
  element_->SetHeight(10);
  label_->SetText(u"one two");
  EXPECT_GT(element_->GetWidth(), 40);
  EXPECT_EQ(element_->GetHeight(), 10);
}

TEST_F(LabelTest, AnEmptyTextOverAnEmptyTextDoesNotRepaint) {
  label_->SetText(u"");
  Pass();
  label_->SetText(static_cast<const char16_t*>(nullptr));
  EXPECT_FALSE(CDisplay::Instance().LayoutRequested());
}

TEST_F(LabelTest, CentredTextStartsHalfItsWidthLeftOfTheMiddle) {
  element_->SetWidth(101);
  element_->SetHeight(40);
  label_->horizontalAlignment = LABEL_ALIGN_CENTRE;
  label_->SetText(u"Exit");
  Pass();
  const int32_t width = TextWidth(u"Exit");
  ASSERT_GT(width, 10);
  EXPECT_FLOAT_EQ(label_->TextBox().left, 50 - width * 0.5f);
}

// The default alignment puts the text in the middle of the element, top and bottom alike.
TEST_F(LabelTest, TheDefaultAlignmentCentresTheTextVertically) {
  element_->SetWidth(300);
  element_->SetHeight(80);
  element_->SetForegroundColor(0xFFFFFFFF);
  label_->fontSize = 22;
  label_->SetText(u"Hxg");
  Pass();
  const auto [top, bottom] = InkRows();
  ASSERT_GE(top, 0);
  // Cap height to descender: the ink's middle lies within a few pixels of the element's.
  EXPECT_NEAR((top + bottom) / 2.0, 40.0, 4.0) << top << " to " << bottom;
}

TEST_F(LabelTest, TheTooltipCopiesItsTextAndFramesTheLabel) {
  auto* tooltip = new CTooltip(root_);
  tooltip->Release();
  char16_t text[] = u"Help text";
  tooltip->SetText(text);
  text[0] = u'X';
  EXPECT_EQ(tooltip->Label()->Text(), u"Help text");
  CElement* box = tooltip->GetElement();
  CElement* label = tooltip->Label()->GetElement();
  EXPECT_EQ(box->GetWidth(), label->GetWidth() + 6);
  EXPECT_EQ(box->GetHeight(), label->GetHeight() + 6);
  EXPECT_FALSE(box->GetVisible());
  box->SetX(20);
  EXPECT_EQ(label->GetX(), 3);
}

}  // namespace
}  // namespace gui::test
