// Text fields: typing, Backspace, stepping and committing strings, passwords and numbers.
#include "gui/widgets/TextField.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyMap.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

// What the last refusal said and how many there were. It sits in a global because the handler is a
// plain function, with no object to write to.
struct Refusal {
  int count = 0;
  uint16_t title = 0;
  uint16_t text = 0;
};
Refusal gRefusal;

void Refuse(CWidget&, uint16_t title, uint16_t text) {
  ++gRefusal.count;
  gRefusal.title = title;
  gRefusal.text = text;
}

// Takes the Down that a committed password offers its ancestors.
class DownTaker final : public CController {
 public:
  // Counts each Down and reports it as handled, which tells the field that the focus found
  // somewhere to go; other keys are left unhandled.
  bool OnKey(uint64_t code) override {
    downs += code == KEYCODE_DOWN ? 1 : 0;
    return code == KEYCODE_DOWN;
  }
  int downs = 0;
};

// Makes number and string fields and types into them the way the application does, through its key
// record.
class TextFieldTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    gRefusal = {};
    // The handler is global, so TearDown has to clear it again or it would stay in place for later
    // tests.
    SetEntryRefusedHandler(&Refuse);
  }
  void TearDown() override {
    SetEntryRefusedHandler(nullptr);
    ControlsFixture::TearDown();
  }
  // A field of the type, bound before its type is given, showing the value.
  template <typename T>
  CTextField* Number(T minimum, T maximum, T step, uint8_t format, T value, uint32_t type) {
    auto* field = Owned(Make<CTextField>(10, 10, 180, 30));
    field->SetFocusable(true);
    log_.wideActivate = true;
    field->BindData(MakeNumberRange<T>(minimum, maximum, step, format));
    field->SetValueType(type);
    // A negative value is widened with its sign: −30 becomes 0xFFFFFFFFFFFFFFE2, whose low byte is
    // still −30 for an int8 field.
    field->SetText(ValueOf(static_cast<uint64_t>(value)));
    return field;
  }
  CTextField* Text(uint32_t type, uint16_t minimum, uint16_t maximum, std::u16string_view value) {
    auto* field = Owned(Make<CTextField>(10, 50, 180, 30));
    field->SetFocusable(true);
    field->BindData(MakeTextLimits(minimum, maximum));
    field->SetValueType(type);
    field->SetText(ValueBuffer::FromText(value));
    return field;
  }
  // True only if the field handled every character. OnKey stands left of &&, so the remaining
  // characters are still sent after one was refused.
  bool Type(CTextField* field, std::u16string_view text) {
    bool all = true;
    for (char16_t c : text) {
      // The key code says only "digit" or "letter"; the character itself is taken from the key
      // record, so the record must be filled before OnKey.
      CApplication::Instance().keyRecord.UnicodeChar = c;
      CApplication::Instance().keyRecord.ScanCode = 0;
      all = field->OnKey(c >= u'0' && c <= u'9' ? KEYCODE_DIGIT : KEYCODE_LETTER) && all;
    }
    return all;
  }
  // Backspaces until the buffer is empty. The loop ends only if each Backspace removes a
  // character, so use it on a field that accepts the key.
  void Clear(CTextField* field) {
    while (field->Entry().Length() != 0) field->OnKey(KEYCODE_BACKSPACE);
  }
  uint64_t Committed() const { return log_.activated; }
  std::u16string Shown(CTextField* field) { return std::u16string(field->Shown()); }
};

TEST_F(TextFieldTest, ANumberOutOfRangeIsRefusedAndTheOldValueComesBack) {
  CTextField* field = Number<uint8_t>(0, 100, 1, NUMBER_FORMAT_UNSIGNED, 7, VALUE_TYPE_UINT8);
  // The longest value in the range, 100, has three digits. "101" therefore fits while typing and
  // is caught only at the commit.
  EXPECT_EQ(field->Entry().MaximumLength(), 3);
  Clear(field);
  Type(field, u"101");
  // Enter counts as handled even though the number is refused; the refusal goes to the handler
  // instead.
  EXPECT_TRUE(field->OnKey(KEYCODE_ENTER));
  EXPECT_EQ(gRefusal.count, 1);
  EXPECT_EQ(gRefusal.title, STRING_ENTRY_ERROR_TITLE);
  EXPECT_EQ(gRefusal.text, STRING_INVALID_INPUT_RANGE);
  EXPECT_EQ(Shown(field), u"7");
  Clear(field);
  Type(field, u"42");
  field->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(log_.reports.back().code, ITEM_EVENT_ACTIVATE);
  EXPECT_EQ(Committed(), 42u);
  EXPECT_EQ(std::u16string(field->Entry().Saved()), u"42");
  EXPECT_FALSE(field->Modified());
}

TEST_F(TextFieldTest, ANumberIsJudgedByItsWholeValueInItsOwnSignedness) {
  struct Case {
    const char* name;
    CTextField* field;
    std::u16string_view typed;
    bool accepted;
  };
  // Each case fails under a shortcut. Compared unsigned, −5 would be 251 in a byte and 7 would
  // fall below it. Cut to a byte, 300 would be 44 and pass. Held in 64 bits without an overflow
  // check, 2^64 would wrap to 0 and pass.
  const Case cases[] = {
      {"7 in -5..100", Number<int8_t>(-5, 100, 1, NUMBER_FORMAT_SIGNED, 0, VALUE_TYPE_INT8), u"7",
       true},
      {"300 in a byte", Number<uint8_t>(0, 255, 1, NUMBER_FORMAT_UNSIGNED, 1, VALUE_TYPE_UINT8),
       u"300", false},
      {"2^64-1", Number<uint64_t>(0, UINT64_MAX, 1, NUMBER_FORMAT_UNSIGNED, 0, VALUE_TYPE_UINT64),
       u"18446744073709551615", true},
      {"2^64", Number<uint64_t>(0, UINT64_MAX, 1, NUMBER_FORMAT_UNSIGNED, 0, VALUE_TYPE_UINT64),
       u"18446744073709551616", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on across the cases, so each one is compared with the count just before it.
    const int refusals = gRefusal.count;
    Clear(c.field);
    Type(c.field, c.typed);
    c.field->OnKey(KEYCODE_ENTER);
    EXPECT_EQ(gRefusal.count, refusals + (c.accepted ? 0 : 1));
  }
  // The refused 2^64 comes after 2^64 − 1, so the earlier value still standing here shows that a
  // refusal commits nothing.
  EXPECT_EQ(Committed(), UINT64_MAX);
  // Negative ranges have room for their sign: −30…0 shows and keeps −30.
  CTextField* negative = Number<int8_t>(-30, 0, 1, NUMBER_FORMAT_SIGNED, -30, VALUE_TYPE_INT8);
  // "-30" needs three characters, while the maximum, 0, would give room for only one.
  EXPECT_EQ(negative->Entry().MaximumLength(), 3);
  EXPECT_EQ(Shown(negative), u"-30");
}

TEST_F(TextFieldTest, StepsStopAtTheLimitsAndCommitsLowerOntoTheStep) {
  // Steps count from the minimum, not from zero: the valid values are 3, 8, 13 and so on.
  CTextField* field = Number<uint16_t>(3, 250, 5, NUMBER_FORMAT_UNSIGNED, 3, VALUE_TYPE_UINT16);
  EXPECT_FALSE(field->OnKey(KEYCODE_MINUS));  // '-' at the minimum: unchanged, and not handled
  EXPECT_EQ(Shown(field), u"3");
  field->OnKey(KEYCODE_PLUS);
  EXPECT_EQ(Shown(field), u"8");
  Clear(field);
  // 14 is in range but off the step; it is lowered to 3 + 2 × 5 = 13, and 13 is both shown and
  // committed.
  Type(field, u"14");
  field->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(Shown(field), u"13");
  EXPECT_EQ(Committed(), 13u);
  // A step as wide as its value: 1000 on a 16-bit range.
  CTextField* wide =
      Number<uint16_t>(0, 60000, 1000, NUMBER_FORMAT_UNSIGNED, 59000, VALUE_TYPE_UINT16);
  // 1000 is 0x3E8. Read as a single byte the step would be 232 and the field would show 59232.
  wide->OnKey(KEYCODE_PLUS);
  EXPECT_EQ(Shown(wide), u"60000");
  wide->OnKey(KEYCODE_PLUS);
  EXPECT_EQ(Shown(wide), u"60000");
}

TEST_F(TextFieldTest, HexadecimalTakesUpperCaseDigitsOnly) {
  CTextField* field = Number<uint32_t>(0, 0xFFFF, 1, NUMBER_FORMAT_HEX, 0x1F, VALUE_TYPE_UINT32);
  EXPECT_EQ(Shown(field), u"1F");
  Clear(field);
  EXPECT_TRUE(Type(field, u"ag"));  // g is dropped, and still the field's key
  // The lower-case "a" is stored as "A".
  EXPECT_EQ(Shown(field), u"A");
  field->OnKey(KEYCODE_ENTER);
  EXPECT_EQ(Committed(), 0xAu);
}

TEST_F(TextFieldTest, APasswordShowsOnlyMaskCharacters) {
  auto* holder = new CElement(container_);
  holder->SetWidth(200);
  holder->SetHeight(100);
  auto* taker = new DownTaker;
  holder->SetController(taker);
  // The holder keeps the controller from here on; taker is borrowed and read again below for its
  // count.
  taker->Release();
  // Made inside the holder, so that a Down sent upwards from the field meets DownTaker.
  auto* field = Owned(Make<CTextField>(10, 10, 180, 30, holder));
  field->BindData(MakeTextLimits(0, 8));
  field->SetValueType(VALUE_TYPE_PASSWORD);
  field->SetText(ValueBuffer::FromText(u"old"));
  EXPECT_EQ(Shown(field), u"***");
  Clear(field);
  Type(field, u"pw");
  EXPECT_EQ(Shown(field), u"**");
  // Only the shown text is masked; the edit buffer keeps the real characters.
  EXPECT_EQ(std::u16string(field->Entry().Edit()), u"pw");
  field->OnKey(KEYCODE_BACKSPACE);
  EXPECT_EQ(Shown(field), u"*");
  EXPECT_EQ(log_.reports.back().code, KEYCODE_BACKSPACE);
  CApplication::Instance().keyRecord.UnicodeChar = u' ';
  EXPECT_FALSE(field->OnKey(KEYCODE_SPACE));
  EXPECT_TRUE(field->OnKey(KEYCODE_ENTER));  // the Down moved the focus on
  EXPECT_EQ(taker->downs, 1);
  // Emptied and left: the saved text comes back, still masked.
  Clear(field);
  field->OnFocusOut();
  // Three masks stand for the saved "old". The single "p" present at Enter would have given one.
  EXPECT_EQ(Shown(field), u"***");
}

TEST_F(TextFieldTest, TheOwnerMayRefuseAPasswordCharacter) {
  auto* field = Make<CTextField>(10, 10, 180, 30);
  field->SetUserData(1);
  // The owner answers by writing over the argument in place. Without a capture the lambda converts
  // to the plain function pointer the callback needs.
  field->SetCallback([](uint64_t, int32_t* code, int32_t* arguments) {
    if (*code != ITEM_EVENT_EDIT && *arguments == u'x') *arguments = PASSWORD_CHARACTER_REFUSED;
  });
  field->BindData(MakeTextLimits(0, 8));
  field->SetValueType(VALUE_TYPE_PASSWORD);
  field->SetText(ValueBuffer::FromText(u""));
  // A character the owner refuses leaves the key unhandled, and the buffer checked below holds
  // only the "y".
  EXPECT_FALSE(Type(field, u"x"));
  EXPECT_TRUE(Type(field, u"y"));
  EXPECT_EQ(std::u16string(field->Entry().Edit()), u"y");
}

TEST_F(TextFieldTest, StringsKeepTheirLengthRangeAndCommitOnLeaveReplacesTheText) {
  CTextField* field = Text(VALUE_TYPE_STRING, 2, 5, u"abcde");
  EXPECT_FALSE(Type(field, u"f"));  // full
  Clear(field);
  Type(field, u"a");
  field->OnKey(KEYCODE_ENTER);  // too short: the saved text silently comes back
  EXPECT_EQ(Shown(field), u"abcde");
  // Calling back() on an empty vector is undefined, so the empty case has to be tested first.
  EXPECT_TRUE(log_.reports.empty() || log_.reports.back().code != ITEM_EVENT_ACTIVATE);
  AttributeList attributes;
  attributes.Byte(ATTR_COMMIT_ON_LEAVE, 1);
  field->ApplyAttributes(attributes.Head());
  EXPECT_TRUE(Type(field, u"xy"));  // the first key replaces the whole text, full as it is
  EXPECT_EQ(Shown(field), u"xy");
  // "xy" just meets the minimum of 2, so leaving the field commits it; a shorter text would not be
  // within the limits.
  field->OnFocusOut();
  EXPECT_EQ(log_.reports.back().code, ITEM_EVENT_ACTIVATE);
  EXPECT_FALSE(field->Modified());
}

// The commit of a field that commits on leaving tells, for as long as it runs, whether '+' or
// '-' sent it; at any other time the word is clear.
TEST_F(TextFieldTest, PlusAndMinusCommitAFieldWithTheirFlagSetWhileTheCommitRuns) {
  // Static because a member function of a local struct cannot use the ordinary locals around it.
  static uint64_t seen = 0;
  struct Watch {
    static void Callback(uint64_t, int32_t* code, int32_t*) {
      // The flag has to be read inside the callback: it is cleared again by the time OnKey
      // returns.
      if (*code == ITEM_EVENT_ACTIVATE) seen = *TextEntryCommitFlagsWord();
    }
  };
  CTextField* field = Text(VALUE_TYPE_STRING, 0, 8, u"abc");
  field->SetCallback(&Watch::Callback);
  AttributeList attributes;
  attributes.Byte(ATTR_COMMIT_ON_LEAVE, 1);
  field->ApplyAttributes(attributes.Head());
  const struct {
    uint64_t key;
    uint64_t flag;
  } cases[] = {{KEYCODE_PLUS, TEXT_ENTRY_COMMIT_PLUS}, {KEYCODE_MINUS, TEXT_ENTRY_COMMIT_MINUS}};
  for (const auto& c : cases) {
    // Cleared for each key, so that a commit that never ran cannot pass on the value left by the
    // key before. Nothing is typed here: the commit runs for an unchanged text too.
    seen = 0;
    EXPECT_FALSE(field->OnKey(c.key)) << "the key goes on to the page as well";
    EXPECT_EQ(seen, c.flag);
    EXPECT_EQ(*TextEntryCommitFlagsWord(), 0u);
  }
}

TEST_F(TextFieldTest, Sheet) {
  const uint32_t white = 0xFFFFFFFF;
  CTextField* fields[] = {
      Text(VALUE_TYPE_STRING, 0, 20, u"Lumo"),
      Text(VALUE_TYPE_PASSWORD, 0, 20, u"secret"),
      Number<uint16_t>(0, 1000, 1, NUMBER_FORMAT_UNSIGNED, 640, VALUE_TYPE_UINT16),
      Number<uint16_t>(0, 1000, 1, NUMBER_FORMAT_UNSIGNED, 5, VALUE_TYPE_UINT16),
  };
  for (int i = 0; i < 4; ++i) {
    AttributeList attributes;
    attributes.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(white))
        .Int(ATTR_BACKGROUND_COLOR, static_cast<int32_t>(0xFF20262E))
        .Int(ATTR_FOCUS_BACKGROUND_COLOR, static_cast<int32_t>(0xFF2E4A60))
        .Int(ATTR_DISABLED_TEXT_COLOR, static_cast<int32_t>(0xFF808080))
        .Int(ATTR_PADDING_X, 6);
    fields[i]->ApplyAttributes(attributes.Head());
    // Rows start at 8, 44, 80 and 116, so the 30-pixel fields have 6 pixels between them. The
    // checks below use 8 for the first field and 80 for the focused third.
    fields[i]->GetElement()->SetY(8 + i * 36);
    fields[i]->SetState(WIDGET_STATE_NORMAL);
  }
  fields[2]->OnFocusIn();
  // Must follow the loop, which puts each field into the normal state.
  fields[3]->SetState(WIDGET_STATE_DISABLED);
  WriteSheet("text-fields");
  const auto cyan = [&](int32_t top) {  // the focused border, blended by its anti-aliasing
    for (int32_t x = 10; x < 190; ++x)
      for (int32_t y = top; y < top + 30; ++y) {
        const canvas::Pixel p = ScreenAt(x, y);
        // Low red with high green picks out the border. White text fails on its red of 0xFF, and
        // the focused background 0x2E4A60 on its green of 0x4A.
        if ((p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) > 0xB0) return true;
      }
    return false;
  };
  EXPECT_TRUE(cyan(80));
  EXPECT_FALSE(cyan(8));
  // Column 150 lies well to the right of the short texts, so the two pixels compare plain
  // background.
  EXPECT_NE(ScreenAt(150, 80 + 15), ScreenAt(150, 8 + 15));  // and its own background
  EXPECT_TRUE(ScreenHas(10, 8, 100, 30, white));
}

}  // namespace
}  // namespace gui::widgets::test
