#include "screens/glue/SaveSetup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/boot/BootOptions.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace screens {
namespace {

using Bytes = std::vector<uint8_t>;
using forms::test::kGlobalVendor;
using forms::test::kSetupVendor;

constexpr uint32_t kActive = 0x1;
constexpr uint16_t kDisabled = 0x0009;

BOOT_OPTION Option(uint16_t number, uint32_t attributes) {
  BOOT_OPTION option;
  option.number = number;
  option.attributes = attributes;
  return option;
}

Bytes Order(std::initializer_list<uint16_t> numbers) {
  Bytes bytes;
  for (uint16_t n : numbers) {
    bytes.push_back(static_cast<uint8_t>(n));
    bytes.push_back(static_cast<uint8_t>(n >> 8));
  }
  return bytes;
}

decltype(EFI_RUNTIME_SERVICES::SetVariable) gRealSetVariable = nullptr;

EFI_STATUS EFIAPI RefuseSetup(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                              UINTN size, const void* data) {
  if (std::u16string_view(name) == u"Setup") return EFI_WRITE_PROTECTED;
  return gRealSetVariable(name, vendor, attributes, size, data);
}

int gReports = 0;
bool gNoSubmitFires = false;

class SaveAllSetupVariablesTest : public forms::test::BoardCache {
 protected:
  SaveAllSetupVariablesTest() {
    gReports = 0;
    gNoSubmitFires = false;
    InstallSaveErrorReport([] { ++gReports; });
    InstallNoSubmitCheck([] { return gNoSubmitFires; });
    firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0x11));
    Bytes boot1 = {0, 0, 0, 0, 0x2A, 0};
    firmware.SetVariable(u"Boot0001", kGlobalVendor, boot1);
    firmware.SetVariable(u"Boot0002", kGlobalVendor, {0x01, 0x00});  // too short for attributes
    firmware.SetVariable(u"BootOrder", kGlobalVendor, Order({2}));
    gBootOptions = {Option(1, 0), Option(2, kActive)};
    gBootOrderDisabledMarker = kDisabled;
    EXPECT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);
    Edit();
  }
  // The user's edits: every byte of Setup and the boot order with a disabled slot.
  static void Edit() {
    Bytes edited(455, 0x22);
    forms::SetVariableValue(forms::test::kSetupVariable, 0, edited.size(), edited.data());
    Bytes order = Order({1, kDisabled});
    forms::AssignCacheEntry(*forms::gVariableCache->entry(forms::kBootOrderVariable), order.data(),
                            order.size());
  }
  ~SaveAllSetupVariablesTest() override {
    InstallSaveErrorReport(nullptr);
    InstallNoSubmitCheck(nullptr);
    gBootOptions.clear();
  }
};

TEST_F(SaveAllSetupVariablesTest, WritesTheCacheAndTheOrderThroughItsOptions) {
  EXPECT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), Bytes(455, 0x22));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), Order({1, 2}));
  EXPECT_EQ(Stored(u"Boot0001", kGlobalVendor), (Bytes{kActive, 0, 0, 0, 0x2A, 0}));
  EXPECT_EQ(Stored(u"Boot0002", kGlobalVendor), (Bytes{0x01, 0x00}));
  EXPECT_EQ(gReports, 0);
}

TEST_F(SaveAllSetupVariablesTest, AFiredNoSubmitCheckWritesNothingAndKeepsTheEdits) {
  gNoSubmitFires = true;
  EXPECT_EQ(SaveAllSetupVariables(), EFI_ABORTED);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), Bytes(455, 0x11));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), Order({2}));
  EXPECT_EQ(Cached(forms::test::kSetupVariable), Bytes(455, 0x22));
}

TEST_F(SaveAllSetupVariablesTest, AFailedWriteIsReportedAfterTheOthersAreWritten) {
  gRealSetVariable = platform::RuntimeServices().SetVariable;
  platform::RuntimeServices().SetVariable = RefuseSetup;
  EXPECT_EQ(SaveAllSetupVariables(), EFI_WRITE_PROTECTED);
  platform::RuntimeServices().SetVariable = gRealSetVariable;
  EXPECT_EQ(gReports, 1);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), Bytes(455, 0x11));
  EXPECT_EQ(Stored(u"BootOrder", kGlobalVendor), Order({1, 2}));
}

// Fails the write numbered gFailWrite (counting from 0) and counts every write.
int gFailWrite = -1;
int gWrites = 0;
std::u16string gFailedName;
EFI_STATUS EFIAPI FailOneWrite(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                               UINTN size, const void* data) {
  if (gWrites++ == gFailWrite) {
    gFailedName = name;
    return EFI_DEVICE_ERROR;
  }
  return gRealSetVariable(name, vendor, attributes, size, data);
}

TEST_F(SaveAllSetupVariablesTest, EachWriteFailedInTurnIsReportedAndLosesNothingOlder) {
  struct Kept {
    const char16_t* name;
    const EFI_GUID& vendor;
    Bytes before;
    Bytes saved;
  };
  std::vector<Kept> variables = {{u"Setup", kSetupVendor, {}, {}},
                                 {u"BootOrder", kGlobalVendor, {}, {}},
                                 {u"Boot0001", kGlobalVendor, {}, {}}};
  for (auto& v : variables) v.before = Stored(v.name, v.vendor);

  gRealSetVariable = platform::RuntimeServices().SetVariable;
  platform::RuntimeServices().SetVariable = FailOneWrite;
  gFailWrite = -1;
  gWrites = 0;
  ASSERT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  const int writes = gWrites;
  ASSERT_GE(writes, 3);
  for (auto& v : variables) v.saved = Stored(v.name, v.vendor);

  for (int failing = 0; failing < writes; ++failing) {
    SCOPED_TRACE(failing);
    for (auto& v : variables) firmware.SetVariable(v.name, v.vendor, v.before);
    Edit();
    gReports = 0;
    gWrites = 0;
    gFailWrite = failing;
    gFailedName.clear();
    EXPECT_EQ(SaveAllSetupVariables(), EFI_DEVICE_ERROR);
    EXPECT_EQ(gReports, 1) << "the user is told once";
    for (auto& v : variables) {
      // The variable whose write failed keeps what it held; every other write still lands.
      const Bytes& expected = gFailedName == v.name ? v.before : v.saved;
      EXPECT_EQ(Stored(v.name, v.vendor), expected);
    }
    EXPECT_EQ(Cached(forms::test::kSetupVariable), Bytes(455, 0x22)) << "the edits are kept";
  }
  platform::RuntimeServices().SetVariable = gRealSetVariable;
}

}  // namespace
}  // namespace screens
