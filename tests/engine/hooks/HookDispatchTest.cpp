#include "engine/hooks/HookDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string gCalls;
std::vector<std::pair<void*, uint64_t>> gArgs;

void A() { gCalls += "A"; }
void B() { gCalls += "B"; }
void Default() { gCalls += "D"; }
void Empty() {}
void RecordArgs(void* p, uint64_t v) { gArgs.emplace_back(p, v); }
uint64_t Result7(void*) { return 7; }
uint64_t Result9(void*) { return 9; }
uint64_t DefaultResult(void*) { return 42; }
uint64_t DrewScreen() { return 0x101; }  // only the low byte counts
uint64_t DrewNothing() { return 0x100; }
uint64_t MapAndSpoil(KEY_CODE_RECORD* key) {
  uint64_t seen = key->ScanCode;
  key->ScanCode = 0xFFFF;
  return seen;
}

using W = HOOK_TABLE_WORD;
constexpr HookFunction kA = A, kB = B, kEmpty = Empty;
constexpr HookFunctionWithArgs kRecord = RecordArgs;
constexpr HookFunctionWithResult k7 = Result7, k9 = Result9;
constexpr HookBootPasswordFunction kDrew = DrewScreen, kNothing = DrewNothing;
constexpr HookMapKeyFunction kSpoil = MapAndSpoil;

constexpr HOOK_TABLE_WORD kTable[] = {
    W::Row(HOOK_DRAW_POST_LOGO),
    W::Entry(kEmpty),
    W::Fn(kA),
    W::Fn(kB),
    W::Fn(kA),
    W::Row(HOOK_BOOT_PASSWORD),
    W::Entry(kNothing),
    W::Fn(kDrew),
    W::Fn(kNothing),
    W::Row(HOOK_BOOT_BEGINS),
    W::Entry(kEmpty),
    W::Fn(kEmpty),
    W::Row(HOOK_MAP_KEY),
    W::Entry(kSpoil),
    W::Fn(kSpoil),
    W::Fn(kSpoil),
    W::Row(HOOK_POLL_HOT_KEYS),
    W::Entry(kRecord),
    W::Fn(kRecord),
    W::Fn(kRecord),
    W::Row(HOOK_SPARE_10),
    W::Entry(k7),
    W::Fn(k7),
    W::Fn(k9),
    W::Row(HOOK_SPARE_11),
    W::Entry(k7),
    W::Row(HOOK_SPARE_27),
    W::Entry(kEmpty),
    W::Row(HOOK_TABLE_END),
    W::Entry(kEmpty),
    W::End(),
};

static_assert(IsWellFormedHookTable(kTable));

// Tables the dispatcher could not walk as written are refused at build time.
constexpr HOOK_TABLE_WORD kUnordered[] = {W::Row(HOOK_BOOT_BEGINS),
                                          W::Entry(kEmpty),
                                          W::Row(HOOK_DRAW_POST_LOGO),
                                          W::Entry(kEmpty),
                                          W::Row(HOOK_TABLE_END),
                                          W::Entry(kEmpty),
                                          W::End()};
constexpr HOOK_TABLE_WORD kMixedForms[] = {W::Row(HOOK_POLL_HOT_KEYS), W::Entry(kRecord), W::Fn(kA),
                                           W::Row(HOOK_TABLE_END),     W::Entry(kEmpty),  W::End()};
constexpr HOOK_TABLE_WORD kUnclosed[] = {W::Row(HOOK_BOOT_BEGINS), W::Entry(kEmpty), W::Fn(kEmpty)};
static_assert(!IsWellFormedHookTable(kUnordered));
static_assert(!IsWellFormedHookTable(kMixedForms));
static_assert(!IsWellFormedHookTable(kUnclosed));

class HookDispatch : public testing::Test {
 protected:
  void SetUp() override {
    InstallHookTable(kTable);
    gCalls.clear();
    gArgs.clear();
  }
};

TEST_F(HookDispatch, RunsListedFunctionsInTableOrderAndNotTheDefault) {
  RunHook(HOOK_DRAW_POST_LOGO, Default);
  EXPECT_EQ(gCalls, "ABA");
}

TEST_F(HookDispatch, AnEmptyFunctionDisablesTheDefaultAndAMissingRowRunsItOnce) {
  RunHook(HOOK_BOOT_BEGINS, Default);
  EXPECT_EQ(gCalls, "");
  RunHook(HOOK_SETUP_PASSWORD, Default);
  EXPECT_EQ(gCalls, "D");
}

TEST_F(HookDispatch, ARowWithoutFunctionsRunsNothing) {
  size_t first = 99, last = 99;
  ASSERT_TRUE(FindHookFunctions(HOOK_SPARE_27, &first, &last));
  EXPECT_GT(first, last);
  RunHook(HOOK_SPARE_27, Default);
  EXPECT_EQ(gCalls, "");
  EXPECT_EQ(RunHookWithResult(HOOK_SPARE_11, DefaultResult, nullptr), 0u);
}

TEST_F(HookDispatch, FindReportsWordIndexesOfTheRow) {
  size_t first = 99, last = 99;
  ASSERT_TRUE(FindHookFunctions(HOOK_DRAW_POST_LOGO, &first, &last));
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(last, 4u);
  EXPECT_FALSE(FindHookFunctions(HOOK_VALUES_SAVED, &first, &last));
  EXPECT_EQ(first, 0u);
}

TEST_F(HookDispatch, ArgumentsReachEveryFunctionOrTheDefault) {
  int target = 0;
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, nullptr, &target, 5);
  ASSERT_EQ(gArgs.size(), 2u);
  EXPECT_EQ(gArgs[1], std::make_pair(static_cast<void*>(&target), uint64_t{5}));
  gArgs.clear();
  RunHookWithArgs(HOOK_ENCODE_PASSWORD, RecordArgs, &target, 16);
  ASSERT_EQ(gArgs.size(), 1u);
  EXPECT_EQ(gArgs[0].second, 16u);
}

TEST_F(HookDispatch, ResultsCombineAsEachRunnerSays) {
  EXPECT_EQ(RunHookWithResult(HOOK_SPARE_10, DefaultResult, nullptr), 9u);  // the last one's
  EXPECT_EQ(RunHookWithResult(HOOK_SPARE_12, DefaultResult, nullptr), 42u);
  EXPECT_EQ(RunBootPasswordHook(DrewNothing), 1);  // an earlier nonzero low byte stays
}

TEST_F(HookDispatch, EveryKeyFunctionSeesTheKeyUnchanged) {
  KEY_CODE_RECORD key{};
  key.ScanCode = 0x17;
  EXPECT_EQ(MapKeyToAction(key, nullptr), 0x17u);
  EXPECT_EQ(key.ScanCode, 0x17);
}

}  // namespace
