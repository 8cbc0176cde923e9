/*
 * Checks the readers that pull single fields out of raw IFR opcodes, and two lookups that need
 * more context: a control's offset in its store and the value of an enclosing SUPPRESS_IF. The
 * inputs are hand-built byte vectors passed by pointer, so a vector has to outlive the calls made
 * on it. Question builds the header that question opcodes share, and the tests add only the bytes
 * that differ.
 */
#include "forms/ifr/OpcodeFields.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms::ifr {
namespace {

using Bytes = std::vector<uint8_t>;

// A question opcode: header, prompt 0x11, help 0x22, question 0x33, var store `store`, var-store
// info 0x44, flags, then `data`.
Bytes Question(uint8_t code, Bytes data, uint16_t store = 1) {
  Bytes op = {code, 0, 0x11, 0, 0x22, 0, 0x33, 0, static_cast<uint8_t>(store), 0, 0x44, 0, 0};
  op.insert(op.end(), data.begin(), data.end());
  // The length byte covers the appended data, so it is set last: a CHECKBOX with one data byte
  // gives 13 + 1 = 14. Bit 0x80 of this byte would open a scope; the short questions here leave it
  // clear.
  op[1] = static_cast<uint8_t>(op.size());
  return op;
}

struct FieldCase {
  const char* name;
  Bytes op;
  uint16_t prompt, help, title, width;
  uint64_t minimum, maximum, step;
};

TEST(OpcodeFieldsTest, FieldsFollowTheOpcode) {
  // A field that the opcode lacks is expected as 0. The one-of holds 1, 9 and 1 where a numeric
  // keeps its limits, yet 0 is expected for them. A numeric's width follows its size flags (2
  // gives 4 bytes), a string's or password's its maximum length at two bytes a character: 20 give
  // 40.
  const FieldCase cases[] = {
      {"text", {TEXT, 8, 0x11, 0, 0x22, 0, 0x55, 0}, 0, 0x22, 0, 0, 0, 0, 0},
      {"subtitle", {SUBTITLE, 7, 0x11, 0, 0x22, 0, 0}, 0, 0, 0x11, 0, 0, 0, 0},
      {"form", {FORM, 6, 0x10, 0x27, 0x66, 0}, 0, 0, 0x66, 0, 0, 0, 0},
      {"one-of of u16", Question(ONE_OF, {1, 1, 0, 9, 0, 1, 0}), 0x11, 0x22, 0, 2, 0, 0, 0},
      {"numeric of u8", Question(NUMERIC, {0, 8, 60, 5}), 0x11, 0x22, 0, 1, 8, 60, 5},
      {"numeric of u32", Question(NUMERIC, {2, 1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0}), 0x11, 0x22, 0,
       4, 1, 0x10000, 3},
      {"password of 20", Question(PASSWORD, {4, 0, 20, 0}), 0x11, 0x22, 0, 40, 4, 20, 0},
      {"string of 16", Question(STRING, {2, 16, 0}), 0x11, 0x22, 0, 32, 2, 16, 0},
      {"checkbox", Question(CHECKBOX, {1}), 0x11, 0x22, 0, 1, 0, 0, 0},
      {"ordered list", Question(ORDERED_LIST, {8, 0}), 0x11, 0x22, 0, 0, 0, 0, 0},
      {"date", Question(DATE, {0}), 0x11, 0x22, 0, 4, 0, 0, 0},
      {"time", Question(TIME, {0}), 0x11, 0x22, 0, 3, 0, 0, 0},
      // A driver's numeric cut short after its flags: its limits read as 0, not past its end.
      {"short numeric", Question(NUMERIC, {1}), 0x11, 0x22, 0, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t* op = c.op.data();
    EXPECT_EQ(GetPromptStringId(op), c.prompt);
    EXPECT_EQ(GetHelpStringId(op), c.help);
    EXPECT_EQ(GetTitleStringId(op), c.title);
    EXPECT_EQ(GetQuestionWidth(op), c.width);
    EXPECT_EQ(GetMinimumValue(op), c.minimum);
    EXPECT_EQ(GetMaximumValue(op), c.maximum);
    EXPECT_EQ(GetStepValue(op), c.step);
  }
  EXPECT_EQ(GetHelpStringId(nullptr), 0);
  EXPECT_EQ(GetQuestionWidth(nullptr), 0);
}

class VariableOffsetTest : public test::FormTablesTest {};

TEST_F(VariableOffsetTest, NameValueQuestionsReadTheirOwnRecordFromZero) {
  uint32_t buffer = 0, nameValue = 0, none = 0;
  builder.AppendVariable(test::Variable(u""), none);
  builder.AppendVariable(test::Variable(u"Cfg", 1), buffer);
  auto pair = test::Variable(u"Speed", 2);
  pair.flags = SETUP_STORE_NAME_VALUE;
  builder.AppendVariable(pair, nameValue);
  Install();

  // The question's own info field stays 0x44, so the change of variableIndex alone turns the
  // expected offset from 0x44 to 0.
  Bytes op = Question(CHECKBOX, {0});
  SETUP_CONTROL_RECORD control{};
  control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
  control.variableIndex = buffer;
  EXPECT_EQ(GetVariableOffset(control), 0x44);
  // Whatever page is current: the control's own store decides.
  control.variableIndex = nameValue;
  EXPECT_EQ(GetVariableOffset(control), 0);
  // A text is 8 bytes long and ends before offset 10, where a question keeps its var-store info,
  // so 0 is expected even with a buffer store.
  Bytes text = {TEXT, 8, 0x11, 0, 0x22, 0, 0x55, 0};
  control.ifrOpcode = reinterpret_cast<uintptr_t>(text.data());
  control.variableIndex = buffer;
  EXPECT_EQ(GetVariableOffset(control), 0);
}

// SUPPRESS_IF (EQ_ID_VAL q, 11) { GRAYOUT_IF (TRUE) { ACTION } } and a text after the scope.
struct SuppressFixture {
  Bytes bytes;
  // Offsets rather than pointers, because an Append may reallocate the vector. The plain form
  // gives grayout 8, action 12 and after 31; nesting puts 8 more bytes ahead and one more END
  // behind, so 16, 20 and 41.
  size_t action = 0, after = 0, grayout = 0;

  explicit SuppressFixture(bool nested) {
    Append({SUPPRESS_IF, 0x82});
    Append({EQ_ID_VAL, 6, 0x33, 0, 11, 0});
    if (nested) {
      Append({SUPPRESS_IF, 0x82});
      Append({EQ_ID_VAL, 6, 0x33, 0, 7, 0});
    }
    grayout = bytes.size();
    Append({GRAYOUT_IF, 0x82});
    Append({TRUE, 2});
    action = bytes.size();
    Append(Question(ACTION, {0, 0}));
    Append({END, 2});
    if (nested) Append({END, 2});
    Append({END, 2});
    after = bytes.size();
    Append({TEXT, 8, 0, 0, 0, 0, 0, 0});
  }
  void Append(const Bytes& op) { bytes.insert(bytes.end(), op.begin(), op.end()); }
  const uint8_t* at(size_t offset) const { return bytes.data() + offset; }
};

TEST(SuppressIfValueTest, ValueOfTheInnermostSuppressIfAroundThePosition) {
  SuppressFixture plain(false), nested(true);
  EXPECT_EQ(GetSuppressIfValue(plain.at(0), plain.at(plain.action)), 11);
  EXPECT_EQ(GetSuppressIfValue(nested.at(0), nested.at(nested.action)), 7);
  EXPECT_EQ(GetSuppressIfValue(plain.at(0), plain.at(plain.after)), kNoSuppressValue);
  // A walk that starts at the GRAYOUT_IF does not pass the SUPPRESS_IF around it, so no value is
  // found.
  EXPECT_EQ(GetSuppressIfValue(plain.at(plain.grayout), plain.at(plain.action)), kNoSuppressValue);
  EXPECT_EQ(GetSuppressIfValue(nullptr, plain.at(plain.action)), kNoSuppressValue);
}

}  // namespace
}  // namespace forms::ifr
