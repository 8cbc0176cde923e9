#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/parse/FormSetParser.h"
#include "tests/firmware/FakeHii.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kNetVendor = {
    0x5A6B7C8D, 0x1111, 0x4222, {0x83, 0x33, 0x94, 0x44, 0x55, 0x55, 0x66, 0x66}};
// The fixture's page: the check box, the retries numeric under SUPPRESS_IF (Enable == 0) and
// GRAYOUT_IF (Enable == 1), then its checks (== 9, == 8 inconsistent; == 7 no submit).
// Last, a check box inside a subtitle's scope, under SUPPRESS_IF (Retries == 5) outside the
// subtitle and GRAYOUT_IF (Enable == 1) inside it.
// The speed one-of's third option is under SUPPRESS_IF (Enable == 0).
enum { kEnable, kRetries, kTooMany, kStillTooMany, kNotSeven, kSpeed = 6, kInner = 9 };

class ConditionStateTest : public test::FormTablesTest {
 protected:
  ConditionStateTest() {
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    firmware.SetVariable(u"NetCfg", kNetVendor, Bytes(64, 0));
    std::ifstream in(CHECKS_PACKAGE, std::ios::binary);
    Bytes list{std::istreambuf_iterator<char>(in), {}};
    EFI_HII_HANDLE handle = hii.Add(list);
    const size_t length = list[20] | list[21] << 8 | list[22] << 16;
    records[0].formsPackage = platform::MakePoolArray<uint8_t>(length);
    std::memcpy(records[0].formsPackage.get(), list.data() + 20, length);
    records[0].hiiHandle = handle;
    gHandleRecords = records;

    // The low indexes have fixed meanings (1 is the language): drivers' stores come after them,
    // as behind the board's setup data.
    uint32_t index = 0;
    auto padding = test::Variable(u"");
    padding.flags = SETUP_STORE_READ_ONLY | SETUP_STORE_CACHE_ONLY;
    for (int i = 0; i < 55; ++i) builder.AppendVariable(padding, index);
    builder.AppendPage(test::Page(0, 0), {}, index);
    FormSetParseContext context(builder);
    EXPECT_EQ(ParseFormSet(context, handle, {records[0].formsPackage.get(), length}), EFI_SUCCESS);
    Install();
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    const SETUP_PAGE_RECORD* page = GetPage(1);
    for (uint32_t i = 0; i < page->controlCount; ++i)
      controls.push_back(GetControl(page->controlOffsets[i]));
  }
  ~ConditionStateTest() override {
    for (auto* cache :
         {&gVariableSnapshot, &gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
      cache->Get().Release();
    gHandleRecords = {};
    gAccessLevel = 0;
  }
  void Set(size_t control, uint16_t value) {
    const SETUP_CONTROL_RECORD& question = *controls[control];
    const uint16_t offset = control == kEnable ? 0 : 2;
    ASSERT_EQ(SetVariableValue(question.variableIndex, offset, control == kEnable ? 1 : 2, &value),
              EFI_SUCCESS);
  }
  CONDITION_STATE State(size_t control) { return GetControlConditionState(*controls[control]); }

  fake::FakeHii hii{firmware};
  HII_HANDLE_RECORD records[1];
  std::vector<SETUP_CONTROL_RECORD*> controls;
};

TEST_F(ConditionStateTest, SuppressWinsOverAnInnerGrayOut) {
  ASSERT_EQ(controls.size(), 10u);
  EXPECT_EQ(State(kEnable), CONDITION_NONE);
  Set(kEnable, 0);
  EXPECT_EQ(State(kRetries), CONDITION_SUPPRESS);
  Set(kEnable, 1);
  EXPECT_EQ(State(kRetries), CONDITION_GRAYOUT);
  // The walk enters the subtitle that holds the check box, so the GRAYOUT_IF inside counts.
  EXPECT_EQ(State(kInner), CONDITION_GRAYOUT);
  Set(kRetries, 5);
  EXPECT_EQ(State(kInner), CONDITION_SUPPRESS);
}

TEST_F(ConditionStateTest, ChecksFireOnTheirOwnExpression) {
  Set(kRetries, 9);
  EXPECT_EQ(State(kTooMany), CONDITION_INCONSISTENT);
  EXPECT_EQ(State(kStillTooMany), CONDITION_NONE);
  EXPECT_EQ(State(kNotSeven), CONDITION_NONE);
  Set(kRetries, 7);
  EXPECT_EQ(State(kNotSeven), CONDITION_NOSUBMIT);
}

TEST_F(ConditionStateTest, AccessRulesReplaceConditions) {
  Set(kEnable, 0);
  SETUP_CONTROL_RECORD& retries = *controls[kRetries];
  retries.flags |= kAccessRuleSuppressed << SETUP_CONTROL_ACCESS_RULE_SHIFT;
  EXPECT_EQ(State(kRetries), CONDITION_NONE);  // at level 0 shown whatever its conditions
  gAccessLevel = kRestrictedAccessLevel;
  EXPECT_EQ(State(kRetries), CONDITION_SUPPRESS);
  SETUP_CONTROL_RECORD& enable = *controls[kEnable];
  enable.flags |= kAccessRuleGrayedOut << SETUP_CONTROL_ACCESS_RULE_SHIFT;
  EXPECT_EQ(State(kEnable), CONDITION_GRAYOUT);  // no condition, rule 2 at level 1
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

TEST_F(ConditionStateTest, SuppressedOptionsAreLeftOut) {
  auto values = [&] {
    std::vector<uint64_t> shown;
    for (const OneOfOption& option : CollectOneOfOptions(*controls[kSpeed]))
      shown.push_back(option.value);
    return shown;
  };
  Set(kEnable, 0);
  EXPECT_EQ(values(), (std::vector<uint64_t>{10, 100}));
  Set(kEnable, 1);
  EXPECT_EQ(values(), (std::vector<uint64_t>{10, 100, 1000}));
  auto type = GetOptionValueType(*controls[kSpeed]);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->size, 2);
  EXPECT_FALSE(GetOptionValueType(*controls[kEnable]));  // a check box has no options
}

}  // namespace
}  // namespace forms
