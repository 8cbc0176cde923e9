// Buttons: what a press, the focus and the pointer report, and how text and icon are laid out.
#include "gui/widgets/Button.h"

#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

class ButtonTest : public ControlsFixture {};

TEST_F(ButtonTest, APressReportsOnlyWithAnOwner) {
  // Zero and all ones both count as no owner. The key is still taken, as OnKey returning true
  // shows, but nothing is reported.
  for (uint64_t none : {uint64_t{0}, ~uint64_t{0}}) {
    auto* button = Make<CButton>(0, 0, 80, 30);
    button->SetCallback(&ReportLog::Callback);
    button->SetUserData(none);
    EXPECT_TRUE(button->OnKey(KEYCODE_ENTER));
    button->OnFocusIn();
  }
  EXPECT_TRUE(log_.reports.empty());
  // Owned() connects the button to log_, so the click and the two focus changes leave one report
  // apiece, in the order of the calls.
  auto* button = Owned(Make<CButton>(0, 40, 80, 30));
  button->OnClick(1, 1, 1, nullptr);
  button->OnFocusIn();
  button->OnFocusOut();
  EXPECT_EQ(log_.Codes(), (std::vector<int32_t>{ITEM_EVENT_ACTIVATE, ITEM_EVENT_GOT_FOCUS,
                                                ITEM_EVENT_LOST_FOCUS}));
}

TEST_F(ButtonTest, AnUnfocusableButtonActivatesOnlyWhenAskedToAndTellsNothingElse) {
  auto* button = Owned(Make<CButton>(0, 0, 80, 30));
  button->SetFocusable(false);
  AttributeList attributes;
  // Hover reports are switched on here, so the silence below comes from the button being
  // unfocusable and not from a missing attribute.
  attributes.Byte(ATTR_REPORT_HOVER, 1);
  button->ApplyAttributes(attributes.Head());
  button->OnKey(KEYCODE_ENTER);
  button->OnPointerOver(1, 1, 0, nullptr);
  button->OnFocusIn();
  EXPECT_TRUE(log_.reports.empty());
  AttributeList more;
  more.Byte(ATTR_ACTIVATE_UNFOCUSABLE, 1);
  button->ApplyAttributes(more.Head());
  button->OnKey(KEYCODE_ENTER);
  // One report for two presses: the first came before ATTR_ACTIVATE_UNFOCUSABLE was set and is not
  // made up for later.
  EXPECT_EQ(log_.Codes(), std::vector<int32_t>{ITEM_EVENT_ACTIVATE});
}

TEST_F(ButtonTest, HoverReportsAndTheLookFallsBackToFocusedWhenThePointerLeaves) {
  auto* button = Owned(Make<CButton>(0, 0, 80, 30));
  AttributeList attributes;
  attributes.Byte(ATTR_REPORT_HOVER, 1)
      .Int(ATTR_BACKGROUND_COLOR, static_cast<int32_t>(0xFF000010))
      .Int(ATTR_FOCUS_BACKGROUND_COLOR, static_cast<int32_t>(0xFF000020))
      .Int(ATTR_HOVER_BACKGROUND_COLOR, static_cast<int32_t>(0xFF000030));
  button->ApplyAttributes(attributes.Head());
  button->OnFocusIn();
  button->OnPointerOver(1, 1, 0, nullptr);
  button->OnPointerOver(2, 1, 0, nullptr);  // moves inside are no entries
  // 90 is outside the 80 pixel wide button. The button still has the focus, so it takes the focus
  // colour ending in 20, and the normal one ending in 10 only after OnFocusOut.
  button->OnPointerLeave(90, 1, 0, nullptr);
  EXPECT_EQ(button->TextElement()->GetBackgroundColor(), 0xFF000020u);
  button->OnFocusOut();
  EXPECT_EQ(button->TextElement()->GetBackgroundColor(), 0xFF000010u);
  // Focus changes are reported to the same log, so the pointer reports are picked out before
  // comparing.
  std::vector<int32_t> hover;
  for (const Reported& r : log_.reports)
    if (r.code == ITEM_EVENT_POINTER_IN || r.code == ITEM_EVENT_POINTER_OUT)
      hover.push_back(r.code);
  // One entry is followed by two exits: a listener cannot count on ins and outs coming in pairs.
  EXPECT_EQ(hover, (std::vector<int32_t>{ITEM_EVENT_POINTER_IN, ITEM_EVENT_POINTER_OUT,
                                         ITEM_EVENT_POINTER_OUT}));
}

TEST_F(ButtonTest, AnIconLeftOfASelfSizingTextWidensTheButton) {
  auto* button = Make<CButton>(0, 0, 80, 30);
  AttributeList attributes;
  attributes.Byte(ATTR_TEXT_BOX_AUTO_SIZE, 1)
      .Int(ATTR_ICON_SIZE, 24)
      .Byte(ATTR_ICON_LAYOUT, ICON_LAYOUT_LEFT)
      .U16(ATTR_STATE_ICON_ID_FIRST, 7);
  button->ApplyAttributes(attributes.Head());
  button->SetValueType(105);
  button->SetText(ValueBuffer::FromText(u"Save"));
  const int32_t labelWidth = button->LabelElement()->GetWidth();
  // A label of width zero would also satisfy the sum below, so the text must have been measured
  // first.
  EXPECT_GT(labelWidth, 0);
  // The icon starts at 2 and is 24 wide, and with a gap of 3 the text starts at 29. The total is
  // 33 plus the label's width, which leaves 4 beyond the label: a label of 40 gives a button of
  // 73.
  EXPECT_EQ(button->GetElement()->GetWidth(), 24 + labelWidth + 9);
  EXPECT_EQ(button->IconElement()->GetX(), 2);
  EXPECT_EQ(button->TextElement()->GetX(), 29);
}

TEST_F(ButtonTest, Sheet) {
  const char16_t* texts[] = {u"Normal", u"Focused", u"Hovered", u"Disabled"};
  CButton* buttons[4];
  for (int i = 0; i < 4; ++i) {
    // Two columns 95 apart and two rows 45 apart: button 3 sits at 105, 55. The samples at the end
    // are taken 2 pixels in from each corner, clear of the centre of the button.
    buttons[i] = Make<CButton>(10 + (i % 2) * 95, 10 + (i / 2) * 45, 85, 34);
    AttributeList attributes;
    attributes.Int(ATTR_BACKGROUND_COLOR, static_cast<int32_t>(0xFF2A3440))
        .Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_FOCUS_BACKGROUND_COLOR, static_cast<int32_t>(0xFF1CECFE))
        .Int(ATTR_FOCUS_TEXT_COLOR, static_cast<int32_t>(0xFF101010))
        .Int(ATTR_HOVER_BACKGROUND_COLOR, static_cast<int32_t>(0xFF3E5A70))
        .Int(ATTR_DISABLED_BACKGROUND_COLOR, static_cast<int32_t>(0xFF404040))
        .Int(ATTR_DISABLED_TEXT_COLOR, static_cast<int32_t>(0xFF909090))
        .Int(ATTR_FONT_SIZE, 16);
    buttons[i]->ApplyAttributes(attributes.Head());
    buttons[i]->SetButtonText(texts[i]);
    buttons[i]->UpdateVisualState();
  }
  // Button 0 gets no focus, pointer or state call, so it keeps the normal look; the index of the
  // others matches their text.
  buttons[1]->OnFocusIn();
  buttons[2]->OnPointerOver(1, 1, 0, nullptr);
  buttons[3]->SetState(WIDGET_STATE_DISABLED);
  WriteSheet("buttons");
  EXPECT_EQ(ScreenAt(12, 12), 0xFF2A3440u);
  EXPECT_EQ(ScreenAt(107, 12), 0xFF1CECFEu);
  EXPECT_EQ(ScreenAt(12, 57), 0xFF3E5A70u);
  EXPECT_EQ(ScreenAt(107, 57), 0xFF404040u);
}

}  // namespace
}  // namespace gui::widgets::test
