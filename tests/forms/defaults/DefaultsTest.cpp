// The default caches over the board's variables and the user defaults' round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/defaults/DefaultCaches.h"
#include "forms/defaults/UserDefaults.h"
#include "forms/records/FormTables.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/forms/defaults/NvarImage.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kDefaultsVendor = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};
constexpr EFI_GUID kDefaultBootOrderVendor = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
constexpr EFI_GUID kVedaVendor = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};

using Defaults = BoardCache;

Bytes EntryBytes(VariableCacheArray& cache, uint32_t index) {
  VARIABLE_CACHE_ENTRY* entry = cache.entry(index);
  if (entry == nullptr || entry->data == nullptr) return {};
  return {entry->data, entry->data + entry->size};
}

TEST_F(Defaults, StoredImagesOverlayStorageInTheirOwnCache) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(4, 0x11));
  NvarImage standard;
  standard.Add(u"Setup", kSetupVendor, {0x22, 0x22});
  firmware.SetVariable(u"StdDefaults", kDefaultsVendor, standard.Build());
  NvarImage manufacturing;
  manufacturing.Add(u"Setup", kSetupVendor, Bytes(6, 0x33));
  firmware.SetVariable(u"MfgDefaults", kDefaultsVendor, manufacturing.Build());

  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(EntryBytes(gStdDefaultsCache.Get(), kSetupVariable), (Bytes{0x22, 0x22, 0x11, 0x11}));
  EXPECT_EQ(EntryBytes(gMfgDefaultsCache.Get(), kSetupVariable), Bytes(6, 0x33));
}

TEST_F(Defaults, DefaultImagesKeepTheStoredPasswords) {
  Bytes stored(81, 0);
  std::memset(stored.data(), 'p', 80);
  firmware.SetVariable(u"VEDADASetup", kVedaVendor, stored);
  NvarImage standard;
  standard.Add(u"VEDADASetup", kVedaVendor, Bytes(81, 0x01));
  firmware.SetVariable(u"StdDefaults", kDefaultsVendor, standard.Build());

  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  Bytes expected(81, 0x01);
  std::memset(expected.data(), 'p', 80);
  EXPECT_EQ(EntryBytes(gStdDefaultsCache.Get(), kPasswordVariable), expected);
}

TEST_F(Defaults, OrdersComeOnlyFromTheirDefaultVariables) {
  firmware.SetVariable(u"BootOrder", kGlobalVendor, {1, 0, 2, 0});
  firmware.SetVariable(u"PlatformLang", kGlobalVendor, {'f', 'r', 0});
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_TRUE(EntryBytes(gStdDefaultsCache.Get(), kBootOrderVariable).empty());
  EXPECT_TRUE(EntryBytes(gMfgDefaultsCache.Get(), kBootOrderVariable).empty());

  firmware.SetVariable(u"DefaultBootOrder", kDefaultBootOrderVendor, {2, 0, 1, 0});
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(EntryBytes(gStdDefaultsCache.Get(), kBootOrderVariable), (Bytes{2, 0, 1, 0}));
  EXPECT_EQ(Bytes(gLanguageAtEntry->data, gLanguageAtEntry->data + gLanguageAtEntry->size),
            (Bytes{'f', 'r', 0}));
}

TEST_F(Defaults, UserDefaultsRoundTripAndRequestAReset) {
  firmware.SetVariable(u"Setup", kSetupVendor, {1, 2, 3});
  firmware.SetVariable(u"SetupTimeout", kLumoVendor, {5, 0});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  SaveUserDefaults();
  EXPECT_FALSE(Stored(u"UserDefaults", kLumoVendor).empty());

  uint8_t edit[3] = {9, 9, 9};
  ASSERT_EQ(SetVariableValue(kSetupVariable, 0, 3, edit), EFI_SUCCESS);
  RestoreUserDefaults();
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{1, 2, 3}));
  EXPECT_EQ(Cached(kBootTimeoutVariable), (Bytes{5, 0}));
  EXPECT_TRUE(gResetNeeded.Get());
}

// A record that claims more entries, or more bytes, than it holds is read up to its first bad
// entry and no further.
TEST_F(Defaults, ATruncatedUserDefaultsRecordStopsAtItsFirstBadEntry) {
  firmware.SetVariable(u"Setup", kSetupVendor, {1, 2, 3});
  firmware.SetVariable(u"SetupTimeout", kLumoVendor, {5, 0});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  SaveUserDefaults();
  Bytes record = Stored(u"UserDefaults", kLumoVendor);
  ASSERT_GT(record.size(), 4u);

  uint8_t edit[3] = {9, 9, 9};
  ASSERT_EQ(SetVariableValue(kSetupVariable, 0, 3, edit), EFI_SUCCESS);
  uint16_t timeout = 7;
  ASSERT_EQ(SetVariableValue(kBootTimeoutVariable, 0, 2, &timeout), EFI_SUCCESS);
  // Cut the record inside the Setup entry's data; the time-out entry before it stays whole.
  size_t at = sizeof(uint32_t);
  USER_DEFAULTS_ENTRY entry;
  for (;; at += sizeof(entry) + entry.dataSize) {
    ASSERT_LE(at + sizeof(entry), record.size());
    std::memcpy(&entry, record.data() + at, sizeof(entry));
    if (entry.variableIndex == kSetupVariable) break;
  }
  record.resize(at + sizeof(entry) + 1);
  ASSERT_TRUE(AssignCacheEntry(*gVariableCache->entry(kUserDefaultsVariable), record.data(),
                               record.size()));
  RestoreUserDefaults();
  EXPECT_EQ(Cached(kBootTimeoutVariable), (Bytes{5, 0}));
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{9, 9, 9}));
}

}  // namespace
}  // namespace forms::test
