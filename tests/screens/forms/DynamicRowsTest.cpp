#include "screens/forms/DynamicRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_RECORD;
namespace ifr = forms::ifr;

constexpr uint8_t kScope = ifr::kScopeBit;

// A forms package: its header, then the opcodes given.
std::vector<uint8_t> Package(std::vector<uint8_t> opcodes) {
  std::vector<uint8_t> bytes = {0, 0, 0, 2};
  bytes.insert(bytes.end(), opcodes.begin(), opcodes.end());
  const size_t length = bytes.size();
  bytes[0] = static_cast<uint8_t>(length);
  bytes[1] = static_cast<uint8_t>(length >> 8);
  return bytes;
}

// SUPPRESS_IF (EQ_ID_VAL question 0x1234 == 0xFFFF), then the question, then what follows.
std::vector<uint8_t> TemplateOpcodes(std::vector<uint8_t> question, std::vector<uint8_t> after) {
  std::vector<uint8_t> ops = {
      ifr::SUPPRESS_IF, 2 | kScope, ifr::EQ_ID_VAL, 6, 0x34, 0x12, 0xFF, 0xFF};
  ops.insert(ops.end(), question.begin(), question.end());
  ops.insert(ops.end(), after.begin(), after.end());
  return ops;
}
constexpr size_t kConditionLength = 8;
constexpr size_t kHeader = 4;

std::vector<uint8_t> Ref() {
  std::vector<uint8_t> op(15, 0);
  op[0] = ifr::REF;
  op[1] = 15;
  return op;
}
std::vector<uint8_t> OneOfWithOptions() {
  std::vector<uint8_t> op(16, 0);
  op[0] = ifr::ONE_OF;
  op[1] = 16 | kScope;
  const std::vector<uint8_t> option = {ifr::ONE_OF_OPTION, 8, 0, 0, 0, 0, 0, 0};
  op.insert(op.end(), option.begin(), option.end());
  op.insert(op.end(), option.begin(), option.end());
  op.insert(op.end(), {ifr::END, 2});
  return op;
}

class DynamicRowsTest : public ::testing::Test {
 protected:
  // Keeps a copy of the package where the engine keeps its forms packages.
  const uint8_t* Install(const std::vector<uint8_t>& package) {
    records_.resize(1);
    records_[0].formsPackage = platform::MakePoolArray<uint8_t>(package.size());
    std::memcpy(records_[0].formsPackage.get(), package.data(), package.size());
    forms::gHandleRecords = records_;
    return records_[0].formsPackage.get();
  }
  void TearDown() override { forms::gHandleRecords = {}; }

  fake::FakeFirmware firmware;
  std::vector<forms::HII_HANDLE_RECORD> records_;
};

TEST_F(DynamicRowsTest, CopiesReachToTheEndOfTheQuestionsScopeAndNeverPastThePackage) {
  const std::vector<uint8_t> ref = Ref();
  const std::vector<uint8_t> oneOf = OneOfWithOptions();
  const std::vector<uint8_t> endOfCondition = {ifr::END, 2};
  // A scope that the package ends inside, and one with an opcode of length 0 in it.
  std::vector<uint8_t> open = OneOfWithOptions();
  open.resize(open.size() - 2);
  std::vector<uint8_t> broken = OneOfWithOptions();
  broken[16 + 1] = 0;
  const struct {
    const char* name;
    std::vector<uint8_t> question;
    std::vector<uint8_t> after;
    size_t expected;  // bytes from the condition's start
  } cases[] = {
      {"a link without a scope", ref, endOfCondition, kConditionLength + ref.size()},
      {"a one-of with its options", oneOf, endOfCondition, kConditionLength + oneOf.size()},
      {"a scope the package cuts", open, {}, kConditionLength + open.size()},
      {"an opcode of length 0", broken, endOfCondition, kConditionLength + 16},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> package = Package(TemplateOpcodes(c.question, c.after));
    const uint8_t* begin = package.data() + kHeader;
    const size_t length = ScopedOpcodeLength(package, begin, begin + kConditionLength);
    EXPECT_EQ(length, c.expected) << c.name;
    EXPECT_LE(begin + length, package.data() + package.size()) << c.name;
  }
  // A question outside the package is not copied at all.
  const std::vector<uint8_t> package = Package(TemplateOpcodes(ref, endOfCondition));
  EXPECT_EQ(ScopedOpcodeLength(std::span(package).first(kHeader + 4), package.data() + kHeader,
                               package.data() + kHeader + kConditionLength),
            0u);
}

TEST_F(DynamicRowsTest, AnEntrysCopyOwnsItsOpcodesAndComparesWithItsNumber) {
  const uint8_t* package = Install(Package(TemplateOpcodes(OneOfWithOptions(), {ifr::END, 2})));
  SETUP_CONTROL_RECORD control{};
  control.conditionOpcode = reinterpret_cast<uintptr_t>(package + kHeader);
  control.ifrOpcode = reinterpret_cast<uintptr_t>(package + kHeader + kConditionLength);
  control.prompt = 7;

  SETUP_CONTROL_RECORD* copy = CopyDynamicControl(control, 3);
  ASSERT_NE(copy, nullptr);
  const auto* condition = reinterpret_cast<const uint8_t*>(copy->conditionOpcode);
  EXPECT_NE(condition, package + kHeader);
  EXPECT_EQ(copy->ifrOpcode, copy->conditionOpcode + kConditionLength);
  EXPECT_EQ(condition[6] | condition[7] << 8, 3);
  EXPECT_EQ(package[kHeader + 6], 0xFF);  // the template keeps 0xFFFF
  EXPECT_EQ(copy->prompt, 7);
  ReleaseDynamicControl(copy);

  // Opcodes that lie in no forms package the engine holds make no copy.
  const std::vector<uint8_t> stray = TemplateOpcodes(Ref(), {});
  control.conditionOpcode = reinterpret_cast<uintptr_t>(stray.data());
  control.ifrOpcode = reinterpret_cast<uintptr_t>(stray.data() + kConditionLength);
  EXPECT_EQ(CopyDynamicControl(control, 0), nullptr);
}

}  // namespace
}  // namespace screens
