#include "forms/expr/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "forms/ifr/IfrOpcode.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace ifr;

Bytes U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes Op(uint8_t code, Bytes body = {}) {
  Bytes op = {code, uint8_t(body.size() + 2)};
  op.insert(op.end(), body.begin(), body.end());
  return op;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes U8Op(uint8_t v) { return Op(UINT8, {v}); }
Bytes U64Op(uint64_t v) {
  Bytes body;
  for (int i = 0; i < 8; ++i) body.push_back(uint8_t(v >> (8 * i)));
  return Op(UINT64, body);
}
Bytes Str(uint16_t id) { return Op(STRING_REF1, U16(id)); }
Bytes EqIdVal(uint16_t question, uint16_t value) {
  return Op(EQ_ID_VAL, Cat({U16(question), U16(value)}));
}
constexpr EFI_GUID kPermission = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};

class FakeContext : public ExpressionContext {
 public:
  std::map<uint16_t, HiiValue> questions;
  std::map<EFI_STRING_ID, std::u16string> strings;
  Bytes store = Bytes(16, 0);
  bool access = true;

  std::expected<HiiValue, EFI_STATUS> QuestionValue(uint16_t id) override {
    auto found = questions.find(id);
    if (found == questions.end()) return std::unexpected(EFI_NOT_FOUND);
    return found->second;
  }
  std::expected<HiiValue, EFI_STATUS> ThisValue() override { return QuestionValue(1); }
  std::expected<HiiValue, EFI_STATUS> GetStoreValue(uint16_t, uint16_t offset,
                                                    uint8_t type) override {
    if (offset >= store.size()) return std::unexpected(EFI_INVALID_PARAMETER);
    return HiiValue::Number(type, store[offset]);
  }
  EFI_STATUS SetStoreValue(uint16_t, uint16_t offset, const HiiValue& value) override {
    if (offset >= store.size()) return EFI_INVALID_PARAMETER;
    store[offset] = uint8_t(value.number);
    return EFI_SUCCESS;
  }
  std::optional<std::u16string> String(EFI_STRING_ID id) override {
    auto found = strings.find(id);
    if (found == strings.end()) return std::nullopt;
    return found->second;
  }
  std::expected<HiiValue, EFI_STATUS> RuleValue(uint8_t) override {
    return HiiValue::Boolean(true);
  }
  bool HasAccess(const EFI_GUID& permission) override {
    return access && permission == kPermission;
  }
  std::optional<bool> MatchPattern(const std::u16string&, const std::u16string&,
                                   const EFI_GUID&) override {
    return std::nullopt;
  }
};

class ExpressionEvaluatorTest : public ::testing::Test {
 protected:
  ExpressionEvaluatorTest() {
    context.questions[1] = HiiValue::Number(IFR_TYPE_UINT8, 3);
    context.questions[2] = HiiValue::String(u"host");
    context.questions[3] = HiiValue::Number(IFR_TYPE_UINT16, 0x0103);
    context.strings = {{1, u"ab"},    {2, u"cd"},     {3, u"hello"}, {4, u"lo"},
                       {5, u"setup"}, {6, u"host"},   {7, u"True"},  {8, u"123"},
                       {9, u"0x1F"},  {10, u"a,b,c"}, {11, u","},    {12, u"H*l?O"}};
  }
  // The expression of a SUPPRESS_IF over `ops`, closed by its END.
  std::expected<ExpressionResult, EFI_STATUS> Evaluate(const Bytes& ops) {
    bytes = Cat({{SUPPRESS_IF, 0x82}, ops, Op(END)});
    return EvaluateExpression(platform::ByteReader(bytes), 0, context);
  }
  HiiValue Value(const Bytes& ops) {
    auto result = Evaluate(ops);
    EXPECT_TRUE(result.has_value()) << std::hex << (result ? 0 : result.error());
    return result ? result->value : HiiValue{};
  }

  FakeContext context;
  Bytes bytes;
};

TEST_F(ExpressionEvaluatorTest, ConditionsCompareQuestionsInTheirOwnTypes) {
  const struct {
    const char* name;
    Bytes ops;
    bool holds;
  } cases[] = {
      {"byte equals", EqIdVal(1, 3), true},
      {"a wider value on a byte question", EqIdVal(1, 0x0103), false},
      {"u16 question keeps its high byte", EqIdVal(3, 0x0103), true},
      {"value list", Op(EQ_ID_VAL_LIST, Cat({U16(1), U16(2), U16(9), U16(3)})), true},
      {"empty value list", Op(EQ_ID_VAL_LIST, Cat({U16(1), U16(0)})), false},
      {"string question against a text", Cat({Op(QUESTION_REF1, U16(2)), Str(6), Op(EQUAL)}), true},
      {"length of a string question",
       Cat({Op(QUESTION_REF1, U16(2)), Op(LENGTH), U8Op(4), Op(EQUAL)}), true},
      {"unsigned compare", Cat({Op(ONES), U8Op(1), Op(GREATER_THAN)}), true},
      {"not of a comparison", Cat({EqIdVal(1, 3), Op(NOT)}), false},
      {"and, or", Cat({Op(TRUE), Op(FALSE), Op(AND), Op(TRUE), Op(OR)}), true},
      {"undefined is not true", Op(UNDEFINED), false},
      {"division by zero is undefined", Cat({U8Op(4), U8Op(0), Op(DIVIDE), U8Op(0), Op(EQUAL)}),
       false},
      {"security with no user manager grants",
       Op(SECURITY, Bytes(reinterpret_cast<const uint8_t*>(&kPermission),
                          reinterpret_cast<const uint8_t*>(&kPermission) + 16)),
       true},
      {"conditional takes the top when true",
       Cat({Op(TRUE), U8Op(1), U8Op(2), Op(CONDITIONAL), U8Op(2), Op(EQUAL)}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = Evaluate(c.ops);
    // A failed evaluation counts as false, as conditions treat it.
    EXPECT_EQ(result && ConditionHolds(result->value), c.holds);
  }
}

TEST_F(ExpressionEvaluatorTest, ArithmeticIsUnsigned64Bit) {
  EXPECT_EQ(Value(Cat({U64Op(1ull << 40), U64Op(1ull << 20), Op(MULTIPLY)})).number, 1ull << 60);
  EXPECT_EQ(Value(Cat({U64Op(1ull << 40), U64Op((1ull << 32) + 1), Op(DIVIDE)})).number, 255u);
  EXPECT_EQ(Value(Cat({U8Op(7), U8Op(4), Op(MODULO)})).number, 3u);
  EXPECT_EQ(Value(Cat({U8Op(7), U8Op(0), Op(MODULO)})).type, IFR_TYPE_UNDEFINED);
  EXPECT_EQ(Value(Cat({U8Op(1), U8Op(3), Op(SHIFT_LEFT)})).number, 8u);
  EXPECT_EQ(Value(Op(UNDEFINED)).type, 9);
  EXPECT_EQ(Value(Op(VERSION)).number, 0x0231u);
}

TEST_F(ExpressionEvaluatorTest, ConversionsAndStrings) {
  const struct {
    const char* name;
    Bytes ops;
    std::u16string text;
  } strings[] = {
      {"unsigned decimal", Cat({U8Op(255), Op(TO_STRING, {0})}), u"255"},
      {"signed decimal", Cat({Op(ONES), Op(TO_STRING, {1})}), u"-1"},
      {"format 0 is unsigned", Cat({Op(ONES), Op(TO_STRING, {0})}), u"18446744073709551615"},
      {"lower hex", Cat({U8Op(255), Op(TO_STRING, {2})}), u"ff"},
      {"upper hex", Cat({U8Op(255), Op(TO_STRING, {3})}), u"FF"},
      {"boolean", Cat({Op(TRUE), Op(TO_STRING, {0})}), u"True"},
      {"catenate", Cat({Str(1), Str(2), Op(CATENATE)}), u"abcd"},
      {"mid", Cat({Str(5), U8Op(1), U8Op(3), Op(MID)}), u"etu"},
      {"mid past the end", Cat({Str(5), U8Op(5), U8Op(3), Op(MID)}), u""},
      {"token", Cat({Str(10), Str(11), U8Op(1), Op(TOKEN)}), u"b"},
      {"upper", Cat({Str(3), Op(TO_UPPER)}), u"HELLO"},
  };
  for (const auto& c : strings) {
    SCOPED_TRACE(c.name);
    HiiValue value = Value(c.ops);
    EXPECT_EQ(value.type, IFR_TYPE_STRING);
    EXPECT_EQ(value.text, c.text);
  }
  EXPECT_EQ(Value(Cat({Str(3), Str(4), U8Op(0), Op(FIND, {0})})).number, 3u);
  EXPECT_EQ(Value(Cat({Str(3), Str(4), U8Op(4), Op(FIND, {0})})).number, UINT64_MAX);
  EXPECT_EQ(Value(Cat({Str(8), Op(TO_UINT)})).number, 123u);
  EXPECT_EQ(Value(Cat({Str(9), Op(TO_UINT)})).number, 31u);
  HiiValue truth = Value(Cat({Str(7), Op(TO_BOOLEAN)}));
  EXPECT_TRUE(truth.isBoolean() && truth.number == 1);  // what TO_STRING makes reads back
}

TEST_F(ExpressionEvaluatorTest, StoresMapsAndPatterns) {
  context.store[4] = 9;
  EXPECT_EQ(Value(Op(GET, Cat({U16(1), U16(4), {IFR_TYPE_UINT8}}))).number, 9u);
  HiiValue set = Value(Cat({U8Op(5), Op(SET, Cat({U16(1), U16(6), {IFR_TYPE_UINT8}}))}));
  EXPECT_TRUE(set.isBoolean() && set.number == 1);
  EXPECT_EQ(context.store[6], 5);
  Bytes map = Cat({U8Op(2), {MAP, 0x82}, U8Op(1), U8Op(10), U8Op(2), U8Op(20), Op(END)});
  EXPECT_EQ(Value(map).number, 20u);
  Bytes match2 = Cat({Str(3), Str(4), Op(MATCH2, Bytes(16, 0))});
  EXPECT_EQ(Value(match2).type, IFR_TYPE_UNDEFINED);  // no pattern service
  // MATCH: the pattern below the text, any case.
  EXPECT_TRUE(ConditionHolds(Value(Cat({Str(12), Str(3), Op(MATCH)}))));
  EXPECT_FALSE(ConditionHolds(Value(Cat({Str(12), Str(6), Op(MATCH)}))));
}

TEST_F(ExpressionEvaluatorTest, ShapeOfTheExpression) {
  auto result = Evaluate(EqIdVal(1, 3));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->length, bytes.size());  // through the END that closed it
  EXPECT_EQ(Evaluate(Cat({Op(TRUE), Op(TRUE)})).error(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Evaluate({}).error(), EFI_ACCESS_DENIED);
  EXPECT_EQ(Evaluate(Op(AND)).error(), EFI_ACCESS_DENIED);
  EXPECT_EQ(Evaluate(EqIdVal(77, 1)).error(), EFI_NOT_FOUND);
  Bytes text = Op(TEXT, Bytes(6, 0));
  auto none = EvaluateExpression(platform::ByteReader(text), 0, context);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->value.type, IFR_TYPE_OTHER);
  EXPECT_EQ(none->length, 0u);
}

}  // namespace
}  // namespace forms
