// Combo boxes: opening and closing the list, stepping, status markers and the flipped list.
#include "gui/widgets/ComboBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/KeyMap.h"
#include "gui/runtime/TextMeasure.h"
#include "gui/widgets/KeyInputReady.h"
#include "gui/widgets/OptionMarkup.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

class ComboBoxTest : public ControlsFixture {
 protected:
  OPTION_LIST* Options(const std::vector<std::u16string>& texts) {
    // The option items hold bare pointers into these strings, so the strings must live as long as
    // the fixture. A later push_back may move the inner vectors, but moving a vector leaves its
    // strings where they are, so the pointers stay good.
    texts_.push_back(texts);
    const auto& kept = texts_.back();
    // The count is passed as a byte, so a list made here can have at most 255 options.
    OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(kept.size()), nullptr);
    for (size_t i = 0; i < kept.size(); ++i) {
      list->items[i].valueType = VALUE_TYPE_STRING;
      list->items[i].text = kept[i].c_str();
    }
    return list;
  }
  CComboBox* Combo(const std::vector<std::u16string>& texts, uint16_t index = 0,
                   CElement* parent = nullptr, int32_t y = 10) {
    auto* combo = Owned(Make<CComboBox>(10, y, 160, 30, parent));
    combo->SetFocusable(true);
    AttributeList attributes;
    attributes.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_BUTTON_WIDTH, 24)
        .Int(ATTR_BUTTON_HEIGHT, 24)
        .Byte(ATTR_FOCUSABLE, 1)
        .Int(ATTR_LIST_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_LIST_COLOR + 3, static_cast<int32_t>(0xFF1C6CFE));
    combo->ApplyAttributes(attributes.Head());
    combo->SetValueType(VALUE_TYPE_OPTION);
    combo->SetDataKind(DATA_KIND_OPTION_LIST);
    combo->BindData(Options(texts));
    // The value comes last because it is an index into the options bound just before.
    combo->SetText(ValueOf(index));
    return combo;
  }
  // The owner's part: a reported pick becomes the value.
  void Store(CComboBox* combo) {
    // The box reports the picked index and leaves its own value alone until it is told. Needs at
    // least one report in the log, as back() on an empty vector is undefined.
    combo->SetText(ValueOf(static_cast<uint16_t>(log_.reports.back().argument)));
  }
  std::vector<std::vector<std::u16string>> texts_;
};

// A picture named for the drop button is the button's alone, not stretched over the box.
TEST_F(ComboBoxTest, TheDropButtonsPictureIsNotDrawnOverTheBox) {
  CComboBox* combo = Combo({u"A", u"B"});
  constexpr EFI_GUID kPicture = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  AttributeList attributes;
  attributes.Int(ATTR_BUTTON_WIDTH, 24).Int(ATTR_BUTTON_HEIGHT, 24).Guid(ATTR_IMAGE_NAME, kPicture);
  combo->ApplyAttributes(attributes.Head());
  EXPECT_FALSE(combo->GetElement()->GetImageVisible());
  // An assertion rather than an expectation, since the next check dereferences the optional.
  ASSERT_TRUE(combo->DropButton().imageFileKeys[VISUAL_NORMAL].has_value());
  EXPECT_EQ(
      std::memcmp(&*combo->DropButton().imageFileKeys[VISUAL_NORMAL], &kPicture, sizeof(kPicture)),
      0);
}

TEST_F(ComboBoxTest, PlusStepsTheClosedBoxAndWrapsFromLastToFirst) {
  CComboBox* combo = Combo({u"A", u"B", u"C"});
  EXPECT_EQ(combo->ValueText().Text(), u"A");
  combo->OnKey(KEYCODE_PLUS);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(log_.reports.back().code, ITEM_EVENT_ACTIVATE);
  EXPECT_EQ(log_.reports.back().argument, 1);
  // The pick is stored before the next step, as an owner would do: 0 steps to 1, 1 to 2, and from
  // 2, the last of three, the step goes back to 0.
  Store(combo);
  EXPECT_EQ(combo->ValueText().Text(), u"B");
  combo->OnKey(KEYCODE_PLUS);
  Store(combo);
  combo->OnKey(KEYCODE_PLUS);
  EXPECT_EQ(log_.reports.back().argument, 0);
}

TEST_F(ComboBoxTest, EnterOpensAndAPickClosesWhileEscapeLeavesTheValue) {
  CComboBox* combo = Combo({u"Auto", u"Manual", u"Off"});
  EXPECT_TRUE(combo->OnKey(KEYCODE_ENTER));
  EXPECT_TRUE(combo->IsOpen());
  // Key input counts as not ready while the list is open and as ready again once it has closed.
  EXPECT_EQ(gKeyInputReady, 0);
  EXPECT_TRUE(combo->List().GetElement()->GetVisible());
  // The highlight starts on the value, row 0, so one step down and Enter pick row 1, "Manual".
  combo->OnKey(KEYCODE_DOWN);
  combo->OnKey(KEYCODE_ENTER);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(gKeyInputReady, 1);
  Store(combo);
  EXPECT_EQ(combo->ValueText().Text(), u"Manual");
  // Escape must close the list without a report, so the count is taken before it is opened.
  const size_t reports = log_.reports.size();
  combo->OnKey(KEYCODE_ENTER);
  combo->OnKey(KEYCODE_DOWN);
  combo->OnKey(KEYCODE_ESCAPE);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(log_.reports.size(), reports);
  EXPECT_EQ(combo->ValueText().Text(), u"Manual");
  combo->OnKey(KEYCODE_ENTER);  // opened again, the highlight is on the value
  // The highlight had moved down to row 2 before Escape; opening again brings it back to the
  // value's row 1.
  EXPECT_EQ(combo->List().HighlightedIndex(), 1);
}

TEST_F(ComboBoxTest, AStatusMarkerShowsItsTextAloneInItsColour) {
  // The two digits in the marker give the length of the text to show: 05 keeps "Error" and drops "
  // and more". The marker takes effect although the value is option 0.
  CComboBox* combo = Combo({u"Profile 1", u"Profile 2", u"[:R 05 Rxxxx]Error and more"});
  EXPECT_TRUE(combo->InStatusMode());
  EXPECT_EQ(combo->ValueText().Text(), u"Error");
  EXPECT_EQ(combo->ValueText().GetElement()->GetForegroundColor(), STATUS_COLOR_RED);
  EXPECT_FALSE(combo->DropButton().GetElement()->GetVisible());
  EXPECT_FALSE(combo->GetElement()->GetDrawBorder());
  // The marker is an option in the bound list but gets no row, so three options make two rows.
  EXPECT_EQ(combo->List().RowCount(), 2);
  // With N in the marker the box stays an ordinary one and shows its value, here index 1, yet the
  // marker still gets no row.
  CComboBox* none = Combo({u"Profile 1", u"Profile 2", u"[:N 05 Rxxxx]Error"}, 1, nullptr, 60);
  EXPECT_FALSE(none->InStatusMode());
  EXPECT_EQ(none->ValueText().Text(), u"Profile 2");
  EXPECT_EQ(none->List().RowCount(), 2);
}

TEST_F(ComboBoxTest, AnEmptyOrFailedTextKeepsTheShownOneAlive) {
  CComboBox* combo = Combo({u"Long value text", u"[:C 00 FFFF0000 FF000000 hidden", u""});
  // The address is compared as well as the text: the label must go on using the same characters,
  // not an equal copy.
  const char16_t* shown = combo->ValueText().Text().data();
  combo->SetText(ValueOf(uint16_t{1}));  // n = 0: the value text keeps what it shows
  EXPECT_EQ(combo->ValueText().Text(), u"Long value text");
  EXPECT_EQ(combo->ValueText().Text().data(), shown);
  combo->SetText(ValueOf(uint16_t{2}));
  EXPECT_EQ(combo->ValueText().Text(), u"Long value text");
  combo->SetText(ValueOf(uint16_t{7}));  // past the options: unchanged
  EXPECT_EQ(combo->ValueText().Text(), u"Long value text");
}

// A name wider than the box is cut with an ellipsis on one line; one that fits is shown whole.
TEST_F(ComboBoxTest, AValueWiderThanTheBoxEndsInAnEllipsis) {
  CComboBox* combo = Combo({u"P0: QEMU HARDDISK (1024MB)", u"USB"});
  WriteSheet("combo-box-cut");
  const CLabel& value = combo->ValueText();
  // Text() gives the whole value, while the layout holds what is really drawn, with the cut and
  // the ellipsis. It is filled by drawing, hence the sheet before this and the Pass() after the
  // next change.
  const std::u16string_view shown = value.Layout().Text();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), u'\u2026');
  EXPECT_TRUE(std::u16string_view(u"P0: QEMU HARDDISK (1024MB)")
                  .starts_with(shown.substr(0, shown.size() - 1)));
  // Measured with the label's own paint, because another font or size would give another width.
  EXPECT_LE(MeasureTextWidth(shown, value.MakePaint()), value.GetElement()->GetWidth());
  const int32_t cutHeight = value.GetElement()->GetHeight();
  combo->SetText(ValueOf(uint16_t{1}));
  Pass();
  EXPECT_EQ(value.Layout().Text(), u"USB");
  // The cut text takes one line, as a short one does: it stays centred in the box.
  EXPECT_EQ(value.GetElement()->GetHeight(), cutHeight);
}

TEST_F(ComboBoxTest, NearThePanelsBottomTheListOpensJustAboveTheBox) {
  auto* panel = new CElement(container_);
  panel->SetWidth(200);
  panel->SetHeight(150);
  auto* panelController = new Listening;
  panel->SetController(panelController);
  // The element keeps its own hold on the controller, so the creator's reference is given up here.
  // The row's controller is read further down and stays alive through the row in the same way.
  panelController->Release();
  auto* row = new CElement(panel);
  row->SetWidth(200);
  row->SetHeight(150);
  auto* rowController = new Listening;
  row->SetController(rowController);
  rowController->Release();
  // The box covers 110 to 140 of a 150 pixel high panel, so ten pixels are left below it, too few
  // for four rows.
  CComboBox* combo = Combo({u"A", u"B", u"C", u"D"}, 0, row, 110);
  combo->OnKey(KEYCODE_ENTER);
  const CElement* list = combo->List().GetElement();
  // Positions are relative to the box: a list 80 high would sit at -86 and end 6 pixels above the
  // box's top edge.
  EXPECT_EQ(list->GetY(), -list->GetHeight() - 6);
  EXPECT_LE(list->GetAbsoluteY() + list->GetHeight(), combo->GetElement()->GetAbsoluteY());
  combo->ClosePopup();
  // Closing the popup is also announced to the controller of the element that holds the box.
  EXPECT_EQ(rowController->messages.back(), NOTIFY_POPUP_CLOSED);
  // With flipping off the list opens below in spite of the missing room, 2 pixels under the 30
  // pixel high box.
  combo->flipUp = 0;
  combo->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(list->GetY(), 30 + 2);
}

TEST_F(ComboBoxTest, ClicksOnARowChooseAndElsewhereClose) {
  CComboBox* combo = Combo({u"A", u"B", u"C"});
  combo->OnClick(5, 5, 1, nullptr);
  ASSERT_TRUE(combo->IsOpen());
  // A release on the drop button or on a row leaves the list open, because those parts act on the
  // click themselves. Closing here would hide the list before the row's click could choose.
  combo->OnReleaseOutside(0, 0, 1, combo->DropButton().GetElement());
  EXPECT_TRUE(combo->IsOpen());
  combo->OnReleaseOutside(0, 0, 1, combo->List().Row(2)->GetElement());
  EXPECT_TRUE(combo->IsOpen());
  combo->List().Row(2)->OnClick(1, 1, 1, nullptr);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(log_.reports.back().argument, 2);
  combo->DropButton().OnKey(KEYCODE_ENTER);
  EXPECT_TRUE(combo->IsOpen());
  combo->DropButton().OnKey(KEYCODE_ENTER);
  EXPECT_FALSE(combo->IsOpen());
  combo->OnClick(5, 5, 1, nullptr);
  // The container is neither the button nor part of the list, so this release closes the box.
  combo->OnReleaseOutside(0, 0, 1, container_);
  EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBoxTest, OptionsBoundBeforeTheAttributesStillGetTheirRows) {
  auto* combo = Owned(Make<CComboBox>(10, 10, 160, 30));
  combo->SetValueType(VALUE_TYPE_OPTION);
  combo->SetDataKind(DATA_KIND_OPTION_LIST);
  // No sizes are known yet when the rows are made. They have to be laid out again once the
  // attributes arrive, or the opened list would have no height.
  combo->BindData(Options({u"A", u"B", u"C"}));
  AttributeList attributes;
  attributes.Int(ATTR_BUTTON_WIDTH, 24).Int(ATTR_BUTTON_HEIGHT, 24);
  combo->ApplyAttributes(attributes.Head());
  combo->SetText(ValueOf(uint16_t{0}));
  combo->OnKey(KEYCODE_ENTER);
  const CElement* list = combo->List().GetElement();
  EXPECT_GT(list->GetHeight(), 0);
  EXPECT_GT(combo->List().Row(2)->GetElement()->GetHeight(), 0);
  EXPECT_GT(combo->List().Row(2)->GetElement()->GetWidth(), 100);
  // The button is 24 wide and ends flush with the right edge of the 160 pixel box.
  EXPECT_EQ(combo->DropButton().GetElement()->GetX(), 160 - 24);
}

TEST_F(ComboBoxTest, Sheet) {
  CComboBox* combo = Combo({u"XMP profile 1", u"XMP profile 2", u"Auto"}, 2);
  combo->DropButton().backgroundColors[VISUAL_NORMAL] = 0xFF3E5A70;
  // The colour was written straight into the table, so the button has to be told to take it up.
  combo->DropButton().UpdateVisualState();
  CComboBox* status = Combo({u"One", u"Two", u"[:R 05 Rxxxx]Error"}, 0, nullptr, 110);
  WriteSheet("combo-box");
  EXPECT_TRUE(ScreenHas(10, 110, 160, 30, STATUS_COLOR_RED));
  // The open list may reach down into this box's place, and the area searched below, from 40 to
  // 140, overlaps it.
  status->SetState(WIDGET_STATE_HIDDEN);
  combo->OnKey(KEYCODE_ENTER);
  WriteSheet("combo-box-open");
  // This is the colour given as ATTR_LIST_COLOR + 3; seeing it below the box shows that the opened
  // list was drawn.
  EXPECT_TRUE(ScreenHas(10, 40, 160, 100, 0xFF1C6CFE));
}

}  // namespace
}  // namespace gui::widgets::test
