// The edited cache over the board's variable list: what a load takes from storage, how values
// are read and written by offset and width, and that nothing reaches storage before a write.
#include <gtest/gtest.h>

#include "engine/hii/PlatformLanguages.h"
#include "engine/hooks/HookIds.h"
#include "forms/cache/PageInfo.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(BoardCache, LoadTakesStoredVariablesAndDefaultsOnlyForTheMissingOnes) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0x11));
  VariableCacheArray defaults;
  defaults.Create(VariableCount());
  Bytes timeout = {10, 0};
  Bytes setupDefault(455, 0x22);
  AssignCacheEntry(*defaults.entry(kBootTimeoutVariable), timeout.data(), timeout.size());
  AssignCacheEntry(*defaults.entry(kSetupVariable), setupDefault.data(), setupDefault.size());

  ASSERT_EQ(LoadVariableCache(&defaults), EFI_SUCCESS);
  EXPECT_EQ(gVariableCache->count(), VariableCount());
  EXPECT_EQ(Cached(kSetupVariable), Bytes(455, 0x11));
  EXPECT_EQ(Cached(kBootTimeoutVariable), timeout);
  EXPECT_TRUE(Cached(kPasswordVariable).empty());
  defaults.Release();
}

TEST_F(BoardCache, AMissingVariableTakesItsDefaultsAtTheWholeSizeOfTheList) {
  // The defaults cover only the bytes that questions use; the rest of Setup starts as zeros.
  VariableCacheArray defaults;
  defaults.Create(VariableCount());
  Bytes setupDefault(437, 0x22);
  AssignCacheEntry(*defaults.entry(kSetupVariable), setupDefault.data(), setupDefault.size());

  ASSERT_EQ(LoadVariableCache(&defaults), EFI_SUCCESS);
  Bytes expected(455, 0);
  std::fill(expected.begin(), expected.begin() + 437, 0x22);
  EXPECT_EQ(Cached(kSetupVariable), expected);
  defaults.Release();
}

TEST_F(BoardCache, ReadsPastTheEndGiveZerosAndWritesPastItGrowTheVariable) {
  firmware.SetVariable(u"Setup", kSetupVendor, {1, 2, 3, 4});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);

  struct Read {
    UINTN offset, width;
    Bytes expected;
  };
  for (const Read& read :
       {Read{1, 2, {2, 3}}, Read{2, 4, {3, 4, 0, 0}}, Read{4, 2, {0, 0}}, Read{100, 1, {0}}}) {
    Bytes value(read.width, 0xEE);
    EXPECT_EQ(GetVariableValue(kSetupVariable, read.offset, read.width, value.data(), false),
              EFI_SUCCESS);
    EXPECT_EQ(value, read.expected) << "offset " << read.offset;
  }

  uint8_t byte = 9;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 6, 1, &byte), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{1, 2, 3, 4, 0, 0, 9}));
  // Only a save writes storage.
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), (Bytes{1, 2, 3, 4}));
}

TEST_F(BoardCache, BadRequestsAreRefused) {
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  uint8_t byte = 0;
  EXPECT_EQ(GetVariableValue(VariableCount(), 0, 1, &byte, false), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetVariableValue(kSetupVariable, 0, 0, &byte, false), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetVariableValue(kSetupVariable, SIZE_MAX, 2, &byte, false), EFI_INVALID_PARAMETER);
  // A variable that storage lacks cannot be read until something is written to it.
  EXPECT_EQ(GetVariableValue(kSetupVariable, 0, 1, &byte, false), EFI_INVALID_PARAMETER);
}

TEST_F(BoardCache, QuietVariablesCountAsNoChange) {
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  uint16_t value = 3;
  ASSERT_EQ(SetVariableValue(kBootOptionCountVariable, 0, 2, &value), EFI_SUCCESS);
  EXPECT_FALSE(gValuesChanged.Get());
  ASSERT_EQ(SetVariableValue(kBootTimeoutVariable, 0, 2, &value), EFI_SUCCESS);
  EXPECT_TRUE(gValuesChanged.Get());
  EXPECT_TRUE(Stored(u"SetupTimeout", kLumoVendor).empty());
}

// A position past the platform's languages, or a slot while there are no option lists, has
// nothing to convert to, and storing the caller's bytes as they are would corrupt PlatformLang
// or BootOrder.
TEST_F(BoardCache, AValueThatCannotBeConvertedIsNotStored) {
  firmware.SetVariable(u"PlatformLang", kGlobalVendor, {'e', 'n', '-', 'U', 'S', 0});
  firmware.SetVariable(u"BootOrder", kGlobalVendor, {1, 0, 2, 0});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  uint16_t slot = 1;
  for (uint32_t index :
       {kLanguageVariable, kBootOrderVariable, kDriverOrderVariable, kLegacyDevOrderVariable}) {
    EXPECT_TRUE(EFI_ERROR(SetVariableValue(index, 0, 2, &slot))) << index;
    EXPECT_TRUE(EFI_ERROR(SetVariableValueSilently(index, 0, 2, &slot))) << index;
  }
  EXPECT_EQ(Cached(kLanguageVariable), (Bytes{'e', 'n', '-', 'U', 'S', 0}));
  EXPECT_EQ(Cached(kBootOrderVariable), (Bytes{1, 0, 2, 0}));
  EXPECT_EQ(Stored(u"PlatformLang", kGlobalVendor), (Bytes{'e', 'n', '-', 'U', 'S', 0}));
}

// Controls see the language as its position in the platform's languages; the variable keeps the
// code, and takes a new one at once.
TEST_F(BoardCache, TheLanguageIsAPositionToControlsAndACodeInStorage) {
  firmware.SetVariable(u"PlatformLangCodes", kGlobalVendor,
                       {'e', 'n', '-', 'U', 'S', ';', 'f', 'r', '-', 'F', 'R', 0});
  firmware.SetVariable(u"PlatformLang", kGlobalVendor, {'e', 'n', '-', 'U', 'S', 0});
  BuildPlatformLanguageList();
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  uint16_t position = 0xEEEE;
  ASSERT_EQ(GetVariableValue(kLanguageVariable, 0, 2, &position, false), EFI_SUCCESS);
  EXPECT_EQ(position, 0);
  const uint16_t french = 1;
  ASSERT_EQ(SetVariableValue(kLanguageVariable, 0, 2, &french), EFI_SUCCESS);
  const Bytes code{'f', 'r', '-', 'F', 'R', 0};
  EXPECT_EQ(Cached(kLanguageVariable), code);
  EXPECT_EQ(Stored(u"PlatformLang", kGlobalVendor), code);
  ASSERT_EQ(GetVariableValue(kLanguageVariable, 0, 2, &position, false), EFI_SUCCESS);
  EXPECT_EQ(position, 1);
  const uint16_t past = 2;
  EXPECT_EQ(SetVariableValue(kLanguageVariable, 0, 2, &past), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(u"PlatformLang", kGlobalVendor), code);
  gPlatformLanguages.clear();
}

TEST_F(BoardCache, WriteStoresTheVariableAndReloadsItsEntry) {
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  Bytes setup(455, 0x5A);
  ASSERT_EQ(WriteVariable(kSetupVariable, setup.data(), setup.size()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), setup);
  EXPECT_EQ(Cached(kSetupVariable), setup);
  EXPECT_EQ(
      firmware.GetVariable(u"Setup", kSetupVendor)->attributes,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS);

  // PlatformLangCodes belongs to the firmware: never written, and that is no error.
  Bytes codes = {'e', 'n', 0};
  EXPECT_EQ(WriteVariable(kLanguageCodesVariable, codes.data(), codes.size()), EFI_SUCCESS);
  EXPECT_TRUE(Stored(u"PlatformLangCodes", kGlobalVendor).empty());
  EXPECT_EQ(WriteVariable(VariableCount(), codes.data(), codes.size()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(WriteVariable(kSetupVariable, nullptr, 1), EFI_INVALID_PARAMETER);
}

TEST_F(BoardCache, ReloadReadsStorageAgainAndDropsEdits) {
  firmware.SetVariable(u"Setup", kSetupVendor, {1, 2});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  uint8_t edit = 7;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 0, 1, &edit), EFI_SUCCESS);
  firmware.SetVariable(u"Setup", kSetupVendor, {3, 4});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{3, 4}));
}

TEST_F(BoardCache, CachedCopiesAndTheResetRequestVariable) {
  firmware.SetVariable(u"Setup", kSetupVendor, {1, 2, 3});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  UINTN size = 2;
  platform::PoolPtr<uint8_t> copy(GetCachedVariable(kSetupVariable, &size));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(size, 2u);
  size = 0;
  copy.reset(GetCachedVariable(kSetupVariable, &size));
  EXPECT_EQ(size, 3u);
  size = 0;
  EXPECT_EQ(GetCachedVariable(kPasswordVariable, &size), nullptr);
  EXPECT_EQ(size, 0u);

  uint32_t index = 0;
  SETUP_VARIABLE_RECORD* reset = FindResetRequestVariable(&index);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(index, kResetRequest);
  EXPECT_EQ(VariableName(*reset), u"ResetRequest");
}

TEST_F(BoardCache, PagesAreFoundByPosition) {
  SETUP_PAGE_RECORD* page = nullptr;
  ASSERT_EQ(GetPageInfo(1, &page), EFI_SUCCESS);
  EXPECT_EQ(+page->formId, 10001);
  EXPECT_EQ(GetPageInfo(PageCount(), &page), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(IsPageModal(1));
  EXPECT_FALSE(IsPageModal(PageCount()));
  gPageList = {};
  EXPECT_EQ(GetPageInfo(0, &page), EFI_NOT_READY);
}

TEST_F(BoardCache, StorageIsChosenByIndexOrRecord) {
  SETUP_VARIABLE_RECORD plain{};
  SETUP_VARIABLE_RECORD efi{};
  efi.flags = SETUP_STORE_EFI_VARIABLE;
  for (uint32_t index : {1u, 15u, 22u, 25u, 47u, 54u}) EXPECT_TRUE(IsNvramVariable(index, plain));
  for (uint32_t index : {0u, 16u, 21u, 26u, 46u, 55u}) EXPECT_FALSE(IsNvramVariable(index, plain));
  EXPECT_TRUE(IsNvramVariable(30, efi));
}

}  // namespace
}  // namespace forms::test
