// The time and date controls on a var-store question: fields wrap without carrying into the
// next, typed digits shift in from the right and are stored on Enter, and Escape drops them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/input/KeyMap.h"
#include "forms/cache/DateTimeValue.h"
#include "forms/cache/VariableCache.h"
#include "screens/glue/TextControlHandlers.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiDateTime.h"
#include "tui/controls/TuiNumeric.h"

namespace forms::test {
namespace {

// A DATE or TIME question of the var store at `offset`.
std::array<uint8_t, 14> Question(uint8_t op, uint8_t offset) {
  return {op, 14, 0, 0, 0, 0, 1, 0, 1, 0, offset, 0, 0, 0};
}

class DateTimeControlTest : public BoardCache {
 protected:
  std::array<uint8_t, 14> dateOp = Question(0x1A, 0);
  std::array<uint8_t, 14> timeOp = Question(0x1B, 4);

  void SetUp() override {
    BoardCache::SetUp();
    // Stored: 2026-01-15 14:00:59.
    firmware.SetVariable(u"Setup", kSetupVendor, {0xEA, 0x07, 1, 15, 14, 0, 59});
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }
  TUI_CONTROL* Make(EFI_STATUS (*create)(TUI_OBJECT**), const std::array<uint8_t, 14>& op) {
    TUI_OBJECT* object = nullptr;
    EXPECT_EQ(create(&object), EFI_SUCCESS);
    SETUP_CONTROL_RECORD record{};
    record.variableIndex = kSetupVariable;
    record.flags = SETUP_CONTROL_ACTIVE;
    record.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
    EXPECT_EQ(object->methods->Init(object, &record), EFI_SUCCESS);
    auto* control = reinterpret_cast<TUI_CONTROL*>(object);
    MethodsOf<TUI_CONTROL_METHODS>(object).SetFocus(control, 1);
    made_.push_back(object);
    return control;
  }
  void TearDown() override {
    for (TUI_OBJECT* o : made_) o->methods->Destroy(o, 1);
    BoardCache::TearDown();
  }
  EFI_STATUS Key(TUI_CONTROL* control, KEY_CODE_RECORD key) {
    TUI_INPUT_EVENT event{};
    event.methods = &TUI_INPUT_EVENT_METHODS_TABLE;
    event.actionType = INPUT_ACTION_KEY;
    event.action.key = key;
    return control->object.methods->HandleInput(&control->object, &event);
  }
  EFI_TIME Now(TUI_CONTROL* control) {
    EFI_TIME t{};
    GetDateTimeValue(control->control, &t);
    return t;
  }
  std::vector<TUI_OBJECT*> made_;
};

TEST_F(DateTimeControlTest, TimeFieldsWrapAndTypedDigitsShiftIn) {
  TUI_CONTROL* time = Make(TuiTimeCreate, timeOp);
  auto* t = reinterpret_cast<TUI_TIME*>(time);
  time->object.methods->Draw(&time->object);
  EXPECT_EQ(Key(time, tui_test::Char(u'1')), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(TimeTypedDigits()), u"41");
  Key(time, tui_test::Char(u'2'));
  Key(time, tui_test::Char(u'3'));
  EXPECT_EQ(std::u16string(TimeTypedDigits()), u"23");
  Key(time, tui_test::Char(u'\r'));
  EXPECT_EQ(Now(time).Hour, 23);
  EXPECT_EQ(t->clock.selectedField, 1) << "Enter moves to the minute";
  Key(time, tui_test::Char(u'-'));
  EXPECT_EQ(Now(time).Minute, 59) << "minute 0 down is 59";
  EXPECT_EQ(Now(time).Hour, 23) << "no carry into the hour";
  Key(time, tui_test::Char(u'\t'));  // stores the stepped minute again, selects the second
  Key(time, tui_test::Char(u'+'));
  EXPECT_EQ(Now(time).Second, 0) << "second 59 up is 0";
  EXPECT_EQ(Now(time).Minute, 59);
  // Escape while editing drops the digits and is taken; without editing it is the page's.
  Key(time, tui_test::Char(u'\t'));
  Key(time, tui_test::Char(u'5'));
  EXPECT_EQ(Key(time, tui_test::Scan(tui_test::kScanEscape)), EFI_SUCCESS);
  EXPECT_EQ(Now(time).Hour, 23);
  EXPECT_EQ(Key(time, tui_test::Scan(tui_test::kScanEscape)), EFI_UNSUPPORTED);
}

TEST_F(DateTimeControlTest, DateFieldsWrapWithinThemselvesAndTheYearTakesFourDigits) {
  TUI_CONTROL* date = Make(TuiDateCreate, dateOp);
  Key(date, tui_test::Char(u'-'));  // month 1 down
  EXPECT_EQ(Now(date).Month, 12);
  EXPECT_EQ(Now(date).Year, 2026) << "no carry into the year";
  Key(date, tui_test::Char(u'+'));
  EXPECT_EQ(Now(date).Month, 1);
  Key(date, tui_test::Char(u'\t'));
  Key(date, tui_test::Char(u'\t'));  // the year
  for (char16_t c : {u'2', u'0', u'3', u'0'}) Key(date, tui_test::Char(c));
  EXPECT_EQ(std::u16string(DateTypedDigits()), u"2030");
  Key(date, tui_test::Char(u'\r'));
  EXPECT_EQ(Now(date).Year, 2030);
  EXPECT_EQ(Now(date).Month, 1);
  EXPECT_EQ(Now(date).Day, 15);
}

// With the front end's handlers installed the controls still step, move between fields and
// store typed digits, the date's included.
TEST_F(DateTimeControlTest, InstalledHandlersTakeTheClockKeys) {
  InstallTextControlHandlers();
  TUI_CONTROL* date = Make(TuiDateCreate, dateOp);
  TUI_CONTROL* time = Make(TuiTimeCreate, timeOp);
  Key(date, tui_test::Char(u'\t'));
  EXPECT_EQ(Key(date, tui_test::Char(u'+')), EFI_SUCCESS);
  EXPECT_EQ(Now(date).Day, 16);
  Key(date, tui_test::Char(u'\t'));
  for (char16_t c : {u'2', u'0', u'3', u'1'}) Key(date, tui_test::Char(c));
  Key(date, tui_test::Char(u'\r'));
  EXPECT_EQ(Now(date).Year, 2031);
  EXPECT_EQ(reinterpret_cast<TUI_DATE*>(date)->clock.selectedField, 0) << "Enter wraps";
  time->object.methods->Draw(&time->object);
  Key(time, tui_test::Char(u'9'));
  EXPECT_EQ(Key(time, tui_test::Scan(tui_test::kScanEscape)), EFI_SUCCESS);
  EXPECT_EQ(Now(time).Hour, 14) << "Escape drops the entry";
  EXPECT_EQ(Key(time, tui_test::Char(u'-')), EFI_SUCCESS);
  EXPECT_EQ(Now(time).Hour, 13);
  EXPECT_EQ(Key(time, tui_test::Scan(tui_test::kScanEscape)), EFI_SUCCESS)
      << "a step leaves the control marked as edited";
  SetTimeInputOverride(nullptr);
  SetDateInputOverride(nullptr);
  SetNumericInputOverride(nullptr);
}

}  // namespace
}  // namespace forms::test
