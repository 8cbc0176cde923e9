// The whole-setup save over the board's variable list: what reaches storage, in which form the
// boot order is stored, and when a save reports that an edit was lost.
#include "forms/save/SaveActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyPriorities.h"
#include "engine/boot/LoadOption.h"
#include "forms/save/SaveState.h"
#include "platform/Firmware.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kLegacyDevicesVendor = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};

Bytes U16s(std::initializer_list<uint16_t> values) {
  Bytes bytes;
  for (uint16_t value : values) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  return bytes;
}

// SetVariable of one name fails; every other write goes through.
std::u16string gFailingName;
decltype(EFI_RUNTIME_SERVICES::SetVariable) gRealSetVariable = nullptr;
EFI_STATUS EFIAPI FailingSetVariable(const char16_t* name, const EFI_GUID* vendor,
                                     uint32_t attributes, UINTN size, const void* data) {
  if (gFailingName == name) return EFI_DEVICE_ERROR;
  return gRealSetVariable(name, vendor, attributes, size, data);
}

class SaveActionsTest : public BoardCache {
 protected:
  ~SaveActionsTest() override {
    gBootOptions.clear();
    gResetNeeded.Get() = false;
    gValuesSavedInSetup.Get() = false;
    if (gRealSetVariable != nullptr) platform::RuntimeServices().SetVariable = gRealSetVariable;
    gRealSetVariable = nullptr;
  }
  void AddBootOption(uint16_t number, uint32_t attributes) {
    BOOT_OPTION option;
    option.number = number;
    option.attributes = attributes;
    gBootOptions.push_back(option);
    char16_t name[] = u"Boot000?";
    name[7] = static_cast<char16_t>(u'0' + number);
    Bytes stored(8, 0);
    stored[0] = static_cast<uint8_t>(attributes);
    firmware.SetVariable(name, kGlobalVendor, stored);
  }
  uint32_t StoredAttributes(char16_t number) {
    const Bytes stored = Stored(std::u16string(u"Boot000") + number, kGlobalVendor);
    return stored.empty() ? 0xFFFFFFFF : stored[0];
  }
  void FailWritesOf(std::u16string name) {
    gFailingName = std::move(name);
    gRealSetVariable = platform::RuntimeServices().SetVariable;
    platform::RuntimeServices().SetVariable = FailingSetVariable;
  }
};

TEST_F(SaveActionsTest, EditsReachStorageOnlyWithTheSaveAndTheResetRequestGoesWithThem) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0));
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  const uint8_t value = 7;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 10, 1, &value), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor)[10], 0);
  gResetNeeded.Get() = true;
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"Setup", kSetupVendor)[10], 7);
  uint16_t request = 0;
  ASSERT_EQ(GetVariableValue(kResetRequest, 0, 2, &request, false), EFI_SUCCESS);
  EXPECT_EQ(request, 1);
}

// Options 1, 2, 3 with 2 inactive; the user's order {3, Disabled, 1}.
TEST_F(SaveActionsTest, DisabledSlotStoresTheNextInactiveOption) {
  AddBootOption(1, LOAD_OPTION_ACTIVE);
  AddBootOption(2, 0);
  AddBootOption(3, LOAD_OPTION_ACTIVE);
  gBootOrderDisabledMarker = 4;
  firmware.SetVariable(u"BootOrder", kGlobalVendor, U16s({1, 2, 3}));
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  EXPECT_EQ(Cached(kBootOrderVariable), U16s({1, 4, 3}));  // the inactive option shows disabled
  VARIABLE_CACHE_ENTRY& order = *gVariableCache->entry(kBootOrderVariable);
  ASSERT_TRUE(AssignCacheEntry(order, U16s({3, 4, 1}).data(), 6));
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), U16s({3, 2, 1}));
  EXPECT_EQ(StoredAttributes(u'1'), LOAD_OPTION_ACTIVE);
  EXPECT_EQ(StoredAttributes(u'2'), 0u);
  EXPECT_EQ(StoredAttributes(u'3'), LOAD_OPTION_ACTIVE);
}

// Disabling a slot leaves the option it held inactive but in the order; a disabled slot that no
// inactive option is left for is dropped, not stored as a number that names nothing.
TEST_F(SaveActionsTest, DisablingKeepsTheOptionInTheOrderAndDropsASurplusMarker) {
  AddBootOption(1, LOAD_OPTION_ACTIVE);
  AddBootOption(2, LOAD_OPTION_ACTIVE);
  gBootOrderDisabledMarker = 3;
  firmware.SetVariable(u"BootOrder", kGlobalVendor, U16s({1, 2}));
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  VARIABLE_CACHE_ENTRY& order = *gVariableCache->entry(kBootOrderVariable);
  ASSERT_TRUE(AssignCacheEntry(order, U16s({2, 3}).data(), 4));
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), U16s({2, 1}));
  EXPECT_EQ(StoredAttributes(u'1'), 0u);

  ASSERT_TRUE(AssignCacheEntry(*gVariableCache->entry(kBootOrderVariable), U16s({3, 3}).data(), 4));
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), U16s({1, 2}));
  ASSERT_TRUE(AssignCacheEntry(*gVariableCache->entry(kBootOrderVariable), U16s({2, 3}).data(), 4));
  gBootOptions[0].attributes = LOAD_OPTION_HIDDEN;
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), U16s({2}));
}

TEST_F(SaveActionsTest, FailedWriteOfAnEditIsReportedAfterEveryVariableWasTried) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0));
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  const uint8_t value = 9;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 3, 1, &value), EFI_SUCCESS);
  gResetNeeded.Get() = true;
  FailWritesOf(u"Setup");
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"Setup", kSetupVendor)[3], 0);
  uint16_t request = 0;
  ASSERT_EQ(GetVariableValue(kResetRequest, 0, 2, &request, false), EFI_SUCCESS);
  EXPECT_EQ(request, 1);                    // later variables were still stored
  EXPECT_EQ(Cached(kSetupVariable)[3], 9);  // and the edit is still there to retry
}

TEST_F(SaveActionsTest, DiscardKeepsAResetRequestOnlyAfterAnEarlierSave) {
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  for (bool savedBefore : {false, true}) {
    gValuesSavedInSetup.Get() = savedBefore;
    gResetNeeded.Get() = true;
    LoadPreviousValues(false, 0);
    EXPECT_EQ(gResetNeeded.Get(), savedBefore);
  }
}

TEST_F(SaveActionsTest, DiscardReadsStorageAgainAndKeepsTheChosenLegacyGroupsSize) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0));
  firmware.SetVariable(u"LegacyDev", kLegacyDevicesVendor, U16s({1}));
  // The user chose the second legacy group, of three devices.
  AddBootOption(1, LOAD_OPTION_ACTIVE);
  BOOT_OPTION& group = gBootOptions.back();
  group.devicePath = {
      BBS_DEVICE_PATH, 1, 6, 0, 2, 0, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
  group.legacyDevices.resize(3);
  gCurrentLegacyOption = 1;
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  const uint8_t value = 5;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 1, 1, &value), EFI_SUCCESS);
  EXPECT_EQ(LoadPreviousValues(false, 0), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetupVariable)[1], 0);
  EXPECT_EQ(Cached(kLegacyGroupSizeVariable), U16s({3}));
  gCurrentLegacyOption.reset();
}

}  // namespace
}  // namespace forms::test
