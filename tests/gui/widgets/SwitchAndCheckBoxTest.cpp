// Toggle switches and check boxes: the positions they ask for, their texts and their pictures.
#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/widgets/CheckBox.h"
#include "gui/widgets/ToggleSwitch.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

// Builds switches whose four pictures have distinct ids, so that a test can tell from the picture
// alone which look was chosen.
class SwitchAndCheckBox : public ControlsFixture {
 protected:
  // The checks compare bitmap pointers, so a widget passes only if it shows the very bitmap
  // registered for the id.
  const canvas::Bitmap* Picture(uint16_t id) { return FakeImages::Instance().BitmapFor(id); }
  // Attributes go in before the value, which makes them the source of the label texts; the text
  // test relies on this order. Pictures 11 and 12 are on and off without focus, 13 and 14 the same
  // with focus.
  CToggleSwitch* Switch(bool on, int32_t labels = SWITCH_LABELS_ON_OFF) {
    auto* toggle = Owned(Make<CToggleSwitch>(10, 10, 120, 36));
    toggle->SetFocusable(true);
    AttributeList attributes;
    attributes.Int(ATTR_SWITCH_LABELS, labels).U16(549, 11).U16(550, 12).U16(557, 13).U16(558, 14);
    toggle->ApplyAttributes(attributes.Head());
    const uint8_t value = on ? 1 : 0;
    toggle->SetText(ValueOf(value));
    return toggle;
  }
};

TEST_F(SwitchAndCheckBox, ASwitchAsksForTheOtherPositionAndLeavesItsOwnAlone) {
  CToggleSwitch* toggle = Switch(true);
  toggle->OnClick(20, 5, 1, nullptr);  // the "on" half of a switch that is on: nothing
  EXPECT_TRUE(log_.reports.empty());
  // Column 100 of 120 is in the "off" half, so the switch asks for 0. The size of 1 checked next
  // also proves that the earlier click left no report.
  toggle->OnClick(100, 5, 1, nullptr);
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(log_.reports[0].code, ITEM_EVENT_ACTIVATE);
  EXPECT_EQ(log_.reports[0].argument, 0);
  // Enter has no half to go by and asks for the opposite of the stored value. The value is still
  // on, so it asks for 0 again.
  EXPECT_TRUE(toggle->OnKey(KEYCODE_ENTER));
  EXPECT_EQ(log_.reports[1].argument, 0);
  EXPECT_TRUE(toggle->On());  // until the owner stores the new value
  const uint8_t off = 0;
  toggle->SetText(ValueOf(off));
  toggle->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(log_.reports[2].argument, 1);
}

TEST_F(SwitchAndCheckBox, TheSwitchShowsThePictureOfItsLookAndPosition) {
  CToggleSwitch* toggle = Switch(true);
  EXPECT_EQ(toggle->SwitchElement()->GetImage(), Picture(11));
  toggle->OnFocusIn();
  EXPECT_EQ(toggle->SwitchElement()->GetImage(), Picture(13));
  const uint8_t off = 0;
  // The value changes while the focus stays, so the picture must move from "on, focused" to "off,
  // focused" without a new focus event.
  toggle->SetText(ValueOf(off));
  EXPECT_EQ(toggle->SwitchElement()->GetImage(), Picture(14));
  toggle->OnFocusOut();
  EXPECT_EQ(toggle->SwitchElement()->GetImage(), Picture(12));
}

TEST_F(SwitchAndCheckBox, TheTextsComeOnceFromWhicheverIsFirst) {
  CToggleSwitch* attributesFirst = Switch(false);
  EXPECT_EQ(attributesFirst->LeftLabel().Text(), u"On");
  EXPECT_EQ(attributesFirst->RightLabel().Text(), u"Off");
  EXPECT_EQ(Switch(false, 2)->LeftLabel().Text(), u"PWM");
  // A screen table gives the label mode in one byte.
  auto* fromTable = Owned(Make<CToggleSwitch>(10, 110, 120, 36));
  AttributeList oneByte;
  oneByte.Byte(ATTR_SWITCH_LABELS, 2);
  fromTable->ApplyAttributes(oneByte.Head());
  EXPECT_EQ(fromTable->LeftLabel().Text(), u"PWM");
  EXPECT_EQ(fromTable->RightLabel().Text(), u"DC");
  auto* valueFirst = Make<CToggleSwitch>(10, 60, 120, 36);
  const uint8_t on = 1;
  // The value arrives before any attributes, so the switch settles on its built-in upper-case
  // texts; the empty list applied afterwards must not replace them.
  valueFirst->SetText(ValueOf(on));
  AttributeList none;
  valueFirst->ApplyAttributes(none.Head());
  EXPECT_EQ(valueFirst->LeftLabel().Text(), u"ON");
  EXPECT_EQ(valueFirst->RightLabel().Text(), u"OFF");
}

TEST_F(SwitchAndCheckBox, ACheckBoxShowsItsTickAndFocusMarkFromOnePackage) {
  auto* box = Owned(Make<CCheckBox>(10, 10, 24, 24));
  box->SetFocusable(true);
  AttributeList attributes;
  // Offsets from the base id choose the role: +0 the plain box, +1 the tick, +3 the focused box,
  // +4 the box under the pointer.
  attributes.U16(ATTR_IMAGE_ID, 21)
      .U16(ATTR_IMAGE_ID + 1, 22)
      .U16(ATTR_IMAGE_ID + 3, 23)
      .U16(ATTR_IMAGE_ID + 4, 24);
  box->ApplyAttributes(attributes.Head());
  EXPECT_EQ(box->BoxElement()->GetImage(), Picture(21));
  // Set directly as a field; the look is checked only after the focus change that follows.
  box->ticked = 1;
  box->OnFocusIn();
  EXPECT_EQ(box->BoxElement()->GetImage(), Picture(23));
  EXPECT_TRUE(box->MarkElement()->GetVisible());
  EXPECT_EQ(box->MarkElement()->GetImage(), Picture(22));
  // The hover picture wins over the focused one, and the separate tick mark is hidden although the
  // box is still ticked.
  box->OnPointerOver(1, 1, 0, nullptr);
  EXPECT_EQ(box->BoxElement()->GetImage(), Picture(24));
  EXPECT_FALSE(box->MarkElement()->GetVisible());
  box->OnKey(KEYCODE_ENTER);
  // Comparing the whole list also shows that gaining the focus and hovering reported nothing.
  EXPECT_EQ(log_.Codes(), std::vector<int32_t>{ITEM_EVENT_ACTIVATE});
  // Without a hover picture the look stays as it was under the pointer.
  auto* plain = Make<CCheckBox>(40, 10, 24, 24);
  // Neither +3 nor +4 is given here, so the plain picture 21 has to serve under the pointer as
  // well.
  AttributeList two;
  two.U16(ATTR_IMAGE_ID, 21).U16(ATTR_IMAGE_ID + 1, 22);
  plain->ApplyAttributes(two.Head());
  plain->OnPointerOver(1, 1, 0, nullptr);
  EXPECT_EQ(plain->BoxElement()->GetImage(), Picture(21));
}

TEST_F(SwitchAndCheckBox, Sheet) {
  CToggleSwitch* on = Switch(true);
  CToggleSwitch* off = Switch(false, 2);
  // Both switches are made at the same place; the second moves down so that they do not cover each
  // other on the sheet.
  off->GetElement()->SetY(60);
  for (CToggleSwitch* s : {on, off}) {
    // This second list carries colours only. The label texts were settled by the first one and
    // stay.
    AttributeList colours;
    colours.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_FOCUS_TEXT_COLOR, static_cast<int32_t>(0xFF1CECFE));
    s->ApplyAttributes(colours.Head());
    s->SwitchElement()->SetBackgroundColor(0xFF304050);
  }
  on->OnFocusIn();
  WriteSheet("switches");
  // Searches only the left 60 of the 120 columns, where the left label sits, for the colour that
  // label has now, so it holds whichever text colour the focus selects.
  EXPECT_TRUE(ScreenHas(10, 10, 60, 36, on->LeftLabel().GetElement()->GetForegroundColor()));
}

}  // namespace
}  // namespace gui::widgets::test
