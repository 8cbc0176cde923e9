#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "tests/firmware/FakeHii.h"
#include "tests/forms/parse/DriverForms.h"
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

    EXPECT_EQ(test::ParseDriverForms(builder, handle, {records[0].formsPackage.get(), length}),
              EFI_SUCCESS);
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

namespace forms {
namespace {

constexpr EFI_GUID kMapVendor = {
    0x7C8D9EAF, 0x2222, 0x4333, {0x94, 0x44, 0xA5, 0x55, 0x66, 0x66, 0x77, 0x77}};

// A form set with one standard form-map form over an EFI variable "Map": question 1 (byte 0)
// reads the constant 42 and writes its value to byte 1; question 2 (byte 2) reads Undefined.
Bytes FormMapPackage() {
  const auto* guid = reinterpret_cast<const uint8_t*>(&kMapVendor);
  const auto* klass = reinterpret_cast<const uint8_t*>(&EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  const EFI_GUID standard = {
      0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};
  const auto* method = reinterpret_cast<const uint8_t*>(&standard);
  Bytes ops = {ifr::FORM_SET, 0x80 | 39};
  ops.insert(ops.end(), guid, guid + 16);
  ops.insert(ops.end(), {1, 0, 2, 0, 1});
  ops.insert(ops.end(), klass, klass + 16);
  ops.insert(ops.end(), {ifr::VARSTORE_EFI, 30, 1, 0});
  ops.insert(ops.end(), guid, guid + 16);
  ops.insert(ops.end(), {7, 0, 0, 0, 4, 0, 'M', 'a', 'p', 0});
  ops.insert(ops.end(), {ifr::FORM_MAP, 0x80 | 22, 1, 0, 3, 0});
  ops.insert(ops.end(), method, method + 16);
  ops.insert(ops.end(), {ifr::NUMERIC, 0x80 | 17, 4, 0, 5, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 255, 1});
  ops.insert(ops.end(), {ifr::READ, 0x80 | 2, ifr::UINT8, 3, 42, ifr::END, 2});
  ops.insert(ops.end(), {ifr::WRITE, 0x80 | 2, ifr::THIS, 2, ifr::SET, 7, 1, 0, 1, 0, 0,  //
                         ifr::END, 2});
  ops.insert(ops.end(), {ifr::END, 2});
  ops.insert(ops.end(), {ifr::NUMERIC, 0x80 | 17, 6, 0, 5, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 255, 1});
  ops.insert(ops.end(), {ifr::READ, 0x80 | 2, ifr::UNDEFINED, 2, ifr::END, 2, ifr::END, 2});
  ops.insert(ops.end(), {ifr::END, 2, ifr::END, 2});
  const size_t length = ops.size() + 4;
  Bytes package = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 2};
  package.insert(package.end(), ops.begin(), ops.end());
  return package;
}

class FormMapTest : public test::FormTablesTest {
 protected:
  FormMapTest() {
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    firmware.SetVariable(u"Map", kMapVendor, {0, 0, 7, 0});
    records[0].formsPackage = platform::MakePoolArray<uint8_t>(package.size());
    std::memcpy(records[0].formsPackage.get(), package.data(), package.size());
    records[0].hiiHandle = test::Handle(1);
    gHandleRecords = records;
    EXPECT_EQ(test::ParseDriverForms(builder, records[0].hiiHandle,
                                     {records[0].formsPackage.get(), package.size()}),
              EFI_SUCCESS);
    Install();
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }
  ~FormMapTest() override {
    for (auto* cache :
         {&gVariableSnapshot, &gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
      cache->Get().Release();
    gHandleRecords = {};
  }
  SETUP_CONTROL_RECORD& Question(uint32_t n) { return *GetControl(GetPage(1)->controlOffsets[n]); }
  uint8_t Cached(UINTN offset) {
    uint8_t byte = 0xEE;
    EXPECT_EQ(GetVariableValue(Question(0).variableIndex, offset, 1, &byte, false), EFI_SUCCESS);
    return byte;
  }

  Bytes package = FormMapPackage();
  HII_HANDLE_RECORD records[1];
};

TEST_F(FormMapTest, ReadAndWriteExpressionsComputeTheValue) {
  ASSERT_EQ(GetPage(1)->controlCount, 2u);
  EXPECT_NE(GetPage(1)->flags & SETUP_PAGE_STANDARD_MAP, 0u);
  ASSERT_NE(Question(0).flags & SETUP_CONTROL_COMPUTED_VALUE, 0u);
  EXPECT_EQ(Cached(0), 0);

  EXPECT_EQ(GetControlConditionState(Question(0)), CONDITION_NONE);
  EXPECT_EQ(Cached(0), 42);  // READ
  EXPECT_EQ(Cached(1), 42);  // WRITE stored the value READ gave
  EXPECT_TRUE(gValuesChanged.Get());

  // Asked again, the value is already there: nothing counts as changed.
  gValuesChanged.Get() = false;
  EXPECT_EQ(GetControlConditionState(Question(0)), CONDITION_NONE);
  EXPECT_FALSE(gValuesChanged.Get());

  // An Undefined READ leaves the stored value.
  EXPECT_EQ(GetControlConditionState(Question(1)), CONDITION_NONE);
  EXPECT_EQ(Cached(2), 7);
}

}  // namespace
}  // namespace forms
