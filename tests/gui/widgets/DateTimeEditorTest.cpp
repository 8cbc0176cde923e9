// Date and time editors: opening, the field steps and marks, Set and Cancel.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/KeyMap.h"
#include "gui/input/PointerController.h"
#include "gui/widgets/DateEditor.h"
#include "gui/widgets/TimeEditor.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

// Drives the date and time editors by direct key calls and reads back the labels and fields of the
// open editor, the EFI_TIME stored as its text, and the reports collected in log_. Tests build an
// editor with Editor(), which loads a value and focuses it, and open it with Enter. Steps change
// only the editor's fields until Enter or the Set button writes them to the value, so comparing
// Field() with Value() tells an edit from a commit.
class DateTimeEditorTest : public ControlsFixture {
 protected:
  template <typename T>
  T* Editor(uint32_t type, uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0,
            uint8_t minute = 0, uint8_t second = 0) {
    auto* editor = Owned(Make<T>(10, 10, 180, 30));
    editor->SetFocusable(true);
    AttributeList attributes;
    attributes.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF))
        .Int(ATTR_FOCUS_TEXT_COLOR, static_cast<int32_t>(0xFF1CECFE))
        .Int(527, 56)
        .Int(528, 28)
        .Int(ATTR_WIDGET_PARAM_FIRST + 2, 4)
        .Int(ATTR_WIDGET_PARAM_FIRST + 3, 4);
    editor->ApplyAttributes(attributes.Head());
    // Zeroed first, so the parts not assigned below, such as Nanosecond and TimeZone, hold no
    // stray bytes.
    EFI_TIME time{};
    time.Year = year;
    time.Month = month;
    time.Day = day;
    time.Hour = hour;
    time.Minute = minute;
    time.Second = second;
    editor->SetValueType(type);
    editor->SetText(ValueOf(time));
    CApplication::Instance().AddFocusTarget(editor->GetElement(), true);
    CApplication::Instance().SetFocus(editor->GetElement());
    return editor;
  }
  // Copies the bytes out, so the text buffer need not be aligned for EFI_TIME; it must hold a
  // whole record, as Editor() loads. Time editors are passed here too, so CTimeEditor has to
  // convert to CDateEditor.
  static EFI_TIME Value(const CDateEditor* editor) {
    EFI_TIME time{};
    std::memcpy(&time, editor->Text().data(), sizeof(time));
    return time;
  }
  // Keeps the refresh arguments in the order they came: opening reports OFF, closing reports ON.
  std::vector<int32_t> Refreshes() const {
    std::vector<int32_t> arguments;
    for (const Reported& r : log_.reports)
      if (r.code == ITEM_EVENT_REFRESH) arguments.push_back(r.argument);
    return arguments;
  }
};

TEST_F(DateTimeEditorTest, EnterOpensOnTheDayAndEscapeClosesUnchanged) {
  auto* editor = Editor<CDateEditor>(VALUE_TYPE_DATE, 2024, 7, 4);
  EXPECT_EQ(editor->TextObject().Text(), u"07/04/2024");
  EXPECT_FALSE(editor->OnKey(KEYCODE_ESCAPE));  // closed, Escape is the page's
  EXPECT_TRUE(editor->OnKey(KEYCODE_ENTER));
  EXPECT_TRUE(editor->IsOpen());
  // The text reads month/day/year, but the fields count from the day: 0 is the day, 1 the month, 2
  // the year.
  EXPECT_EQ(editor->FieldLabel(0).Text(), u" 04 ");
  EXPECT_EQ(editor->FieldLabel(2).Text(), u"2024");
  EXPECT_EQ(editor->MarkedField(), 0u);
  EXPECT_TRUE(editor->FieldLabel(0).GetElement()->GetDrawGlow());
  // Steps the field from 4 to 5; Escape then drops it, so the value still says 4.
  editor->OnKey(KEYCODE_UP);
  EXPECT_EQ(editor->Field(0), 5);
  editor->OnKey(KEYCODE_ESCAPE);
  EXPECT_FALSE(editor->IsOpen());
  EXPECT_EQ(Value(editor).Day, 4);
  EXPECT_EQ(Refreshes(), (std::vector<int32_t>{REFRESH_ARGUMENT_OFF, REFRESH_ARGUMENT_ON}));
}

TEST_F(DateTimeEditorTest, TheMarkWrapsAndAMonthChangeCutsTheDay) {
  auto* editor = Editor<CDateEditor>(VALUE_TYPE_DATE, 2023, 1, 31);
  editor->OnKey(KEYCODE_ENTER);
  editor->OnKey(KEYCODE_LEFT);
  EXPECT_EQ(editor->MarkedField(), 2u);  // Left on the day marks the year
  // From the year the mark wraps on to the day and then the month: 2, 0, 1.
  editor->OnKey(KEYCODE_RIGHT);
  editor->OnKey(KEYCODE_RIGHT);
  EXPECT_EQ(editor->MarkedField(), 1u);
  editor->OnKey(KEYCODE_UP);  // February: 31 becomes 28, shown as such
  EXPECT_EQ(editor->Field(0), 28);
  EXPECT_EQ(editor->FieldLabel(0).Text(), u" 28 ");
  editor->OnKey(KEYCODE_ENTER);
  const EFI_TIME set = Value(editor);
  EXPECT_EQ(set.Month, 2);
  EXPECT_EQ(set.Day, 28);
  EXPECT_EQ(set.Year, 2023);
  // Entry 0 is the OFF from opening, so the activation comes before both ON reports.
  EXPECT_EQ(log_.Codes()[1], ITEM_EVENT_ACTIVATE);
  // Set sends its close and the Enter closes once more.
  EXPECT_EQ(Refreshes(),
            (std::vector<int32_t>{REFRESH_ARGUMENT_OFF, REFRESH_ARGUMENT_ON, REFRESH_ARGUMENT_ON}));
}

TEST_F(DateTimeEditorTest, EnterOnCancelCancels) {
  auto* editor = Editor<CDateEditor>(VALUE_TYPE_DATE, 2024, 7, 4);
  editor->OnKey(KEYCODE_ENTER);
  editor->OnKey(KEYCODE_UP);
  // The key below still goes to the editor, not the button: the focus on Cancel is what turns
  // Enter from set into cancel.
  CApplication::Instance().AddFocusTarget(editor->CancelButton().GetElement(), true);
  CApplication::Instance().SetFocus(editor->CancelButton().GetElement());
  // Drops the reports of opening, so entry 0 below is the first one the cancelling Enter causes.
  log_.reports.clear();
  editor->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(Value(editor).Day, 4);
  ASSERT_FALSE(log_.reports.empty());
  EXPECT_EQ(log_.reports[0].code, ITEM_EVENT_ACTIVATE);
  // ReportLog stores 0 for a null argument pointer.
  EXPECT_EQ(log_.reports[0].argument, 0);  // no record: nothing was set
  EXPECT_FALSE(editor->IsOpen());
}

TEST_F(DateTimeEditorTest, TimeFieldsWrapAloneAndTheButtonsStepThem) {
  // The closed text of this type leaves out the seconds, yet they remain a field that can be
  // stepped.
  auto* editor = Editor<CTimeEditor>(VALUE_TYPE_TIME_HM, 2024, 7, 4, 23, 59, 59);
  EXPECT_EQ(editor->TextObject().Text(), u"23:59");
  editor->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(editor->FieldLabel(2).Text(), u"59");
  editor->OnKey(KEYCODE_UP);
  // Each button steps its own field while the mark stays on the hour. The hour is already 0 here,
  // so a carry from the minute would leave it at 1.
  editor->Increment(1).OnKey(KEYCODE_ENTER);
  editor->Increment(2).OnKey(KEYCODE_ENTER);
  EXPECT_EQ(editor->Field(0), 0);
  EXPECT_EQ(editor->Field(1), 0);
  EXPECT_EQ(editor->Field(2), 0);
  editor->SetButton().OnKey(KEYCODE_ENTER);
  const EFI_TIME set = Value(editor);
  EXPECT_EQ(set.Hour, 0);
  EXPECT_EQ(set.Minute, 0);
  EXPECT_EQ(set.Second, 0);
  // Setting a time leaves the date part of the record as it was loaded.
  EXPECT_EQ(set.Day, 4);
  EXPECT_FALSE(editor->IsOpen());
}

TEST_F(DateTimeEditorTest, AClickOutsideCloses) {
  auto* editor = Editor<CDateEditor>(VALUE_TYPE_DATE, 2024, 7, 4);
  editor->OnKey(KEYCODE_ENTER);
  // Both calls pass the same numbers, so the element alone decides: a step button counts as
  // inside, the container as outside.
  editor->OnReleaseOutside(1, 1, 1, editor->Increment(0).GetElement());
  EXPECT_TRUE(editor->IsOpen());
  editor->OnReleaseOutside(1, 1, 1, container_);
  EXPECT_FALSE(editor->IsOpen());
}

TEST_F(DateTimeEditorTest, Sheet) {
  auto* editor = Editor<CDateEditor>(VALUE_TYPE_DATE, 2024, 7, 4);
  editor->GetElement()->SetHeight(130);
  for (size_t i = 0; i < 3; ++i) {
    for (CButton* b : {&editor->Increment(i), &editor->Decrement(i)}) {
      b->GetElement()->SetWidth(56);
      b->GetElement()->SetHeight(16);
      b->backgroundColors[VISUAL_NORMAL] = 0xFF3E5A70;
    }
  }
  for (CButton* b : {&editor->SetButton(), &editor->CancelButton()}) {
    b->GetElement()->SetWidth(86);
    b->GetElement()->SetHeight(26);
    b->backgroundColors[VISUAL_NORMAL] = 0xFF2A3440;
    b->textColors[VISUAL_NORMAL] = 0xFFFFFFFF;
  }
  editor->OnKey(KEYCODE_ENTER);
  editor->OnKey(KEYCODE_UP);
  WriteSheet("date-editor");
  // Only the step buttons were given this colour, so finding it shows that at least one was
  // painted; WriteSheet has already run the pass that paints.
  EXPECT_TRUE(ScreenHas(10, 10, 180, 120, 0xFF3E5A70));
}

}  // namespace
}  // namespace gui::widgets::test
