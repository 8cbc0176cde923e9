// The var-store access pair and the browser update, over the fake's Configuration Routing and
// Form Browser 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/BrowserVariable.h"
#include "engine/support/VariableConfigAccess.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeHii.h"

namespace {

// 01020304-0506-0708-090a-0b0c0d0e0f10, as GUID= spells it: the bytes in memory order.
constexpr EFI_GUID kVendor = {0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};
const std::u16string kHeader =
    u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=005300650074&PATH=0101060000001f7fff0400";

class ConfigAccessTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> Stored() {
    const fake::Variable* variable = firmware.GetVariable(u"Set", kVendor);
    return variable == nullptr ? std::vector<uint8_t>{} : variable->data;
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
};

TEST_F(ConfigAccessTest, ExtractConfigAnswersForTheWholeVariableOrTheAskedPart) {
  firmware.SetVariable(u"Set", kVendor, {0x11, 0x22, 0x33});
  struct Case {
    std::u16string request;
    std::u16string results;
  } cases[] = {
      {kHeader, kHeader + u"&OFFSET=0&WIDTH=3&VALUE=332211"},
      {kHeader + u"&OFFSET=1&WIDTH=2", kHeader + u"&OFFSET=1&WIDTH=2&VALUE=3322"},
  };
  for (const Case& c : cases) {
    char16_t* progress = nullptr;
    char16_t* results = nullptr;
    ASSERT_EQ(VariableExtractConfig(nullptr, c.request.c_str(), &progress, &results), EFI_SUCCESS);
    platform::PoolPtr<char16_t> owner(results);
    EXPECT_EQ(std::u16string(results), c.results);
    EXPECT_EQ(progress, c.request.c_str() + c.request.size()) << "all of the request was used";
  }
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ConfigAccessTest, ExtractConfigPointsAtWhatIsWrong) {
  firmware.SetVariable(u"Set", kVendor, {0x11});
  struct Case {
    std::u16string request;
    size_t progress;
    EFI_STATUS status;
  } cases[] = {
      {u"NAME=0053", 0, EFI_INVALID_PARAMETER},
      {u"GUID=0102&NAME=0053", 5, EFI_INVALID_PARAMETER},
      {u"GUID=0102030405060708090a0b0c0d0e0f10&PATH=00", 37, EFI_INVALID_PARAMETER},
      {kHeader + u"&OFFSET=1&WIDTH=4", kHeader.size(), EFI_DEVICE_ERROR},  // past the variable
  };
  for (const Case& c : cases) {
    char16_t* progress = nullptr;
    char16_t* results = nullptr;
    EXPECT_EQ(VariableExtractConfig(nullptr, c.request.c_str(), &progress, &results), c.status);
    EXPECT_EQ(progress - c.request.c_str(), static_cast<ptrdiff_t>(c.progress));
  }
  std::u16string other = u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=0058";
  char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EXPECT_EQ(VariableExtractConfig(nullptr, other.c_str(), &progress, &results), EFI_NOT_FOUND);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ConfigAccessTest, RouteConfigChangesOnlyTheConfiguredBytes) {
  firmware.SetVariable(u"Set", kVendor, {0x11, 0x22, 0x33, 0x44}, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  std::u16string config = kHeader + u"&OFFSET=1&WIDTH=2&VALUE=bbaa";
  char16_t* progress = nullptr;
  EXPECT_EQ(VariableRouteConfig(nullptr, config.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x11, 0xAA, 0xBB, 0x44}));
  EXPECT_EQ(firmware.GetVariable(u"Set", kVendor)->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);

  // Beyond the stored bytes the variable grows, keeping what it held.
  config = kHeader + u"&OFFSET=5&WIDTH=1&VALUE=ee";
  EXPECT_EQ(VariableRouteConfig(nullptr, config.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x11, 0xAA, 0xBB, 0x44, 0x00, 0xEE}));
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ConfigAccessTest, RouteConfigCreatesAMissingVariable) {
  std::u16string config = kHeader + u"&OFFSET=0&WIDTH=2&VALUE=0102";
  char16_t* progress = nullptr;
  EXPECT_EQ(VariableRouteConfig(nullptr, config.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x02, 0x01}));
  EXPECT_EQ(firmware.GetVariable(u"Set", kVendor)->attributes,
            EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
}

TEST_F(ConfigAccessTest, RouteConfigLosesNothingOnBadInput) {
  firmware.SetVariable(u"Set", kVendor, {0x11, 0x22});
  const std::u16string cases[] = {
      u"GUID=0102&NAME=0053", kHeader + u"&OFFSET=0&WIDTH=1&VALUE=zz",
      kHeader + u"&OFFSET=0&WIDTH=1&VALUE=123456",  // more digits than the width holds
  };
  for (const std::u16string& config : cases) {
    char16_t* progress = nullptr;
    EXPECT_EQ(VariableRouteConfig(nullptr, config.c_str(), &progress), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x11, 0x22}));
  }
  firmware.FailPoolAfter(2);  // the name and the stored bytes come, the grown block does not
  std::u16string grow = kHeader + u"&OFFSET=8&WIDTH=1&VALUE=01";
  char16_t* progress = nullptr;
  EXPECT_EQ(VariableRouteConfig(nullptr, grow.c_str(), &progress), EFI_OUT_OF_RESOURCES);
  firmware.FailPoolAfter(SIZE_MAX);
  EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x11, 0x22}));
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ConfigAccessTest, UpdateBrowserVariablePushesNewContentsIntoTheBrowsersCopy) {
  hii.SetBrowserVariable(kVendor, u"Set", {1, 2, 3, 4, 5, 6});
  const uint8_t contents[] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  EXPECT_EQ(UpdateBrowserVariable(sizeof(contents), contents, &kVendor, u"Set"), EFI_SUCCESS);
  EXPECT_EQ(*hii.BrowserVariable(kVendor, u"Set"),
            std::vector<uint8_t>(std::begin(contents), std::end(contents)));
  ASSERT_EQ(hii.browserStores().size(), 1u);
  EXPECT_EQ(hii.browserStores()[0],
            u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&OFFSET=0&WIDTH=0006"
            u"&VALUE=f6e5d4c3b2a1");
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ConfigAccessTest, UpdateBrowserVariablePassesOnWhatTheBrowserSays) {
  const uint8_t contents[] = {1};
  EXPECT_EQ(UpdateBrowserVariable(1, contents, &kVendor, u"Set"), EFI_NOT_FOUND);
  hii.SetBrowserVariable(kVendor, u"Set", {1, 2});
  firmware.FailPoolAfter(0);
  EXPECT_EQ(UpdateBrowserVariable(1, contents, &kVendor, u"Set"), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(hii.browserStores().empty());
}

TEST(UpdateBrowserVariable, NeedsTheBrowserAndTheRouting) {
  fake::FakeFirmware firmware;
  const uint8_t contents[] = {1};
  EXPECT_EQ(UpdateBrowserVariable(1, contents, &kVendor, u"Set"), EFI_NOT_FOUND);
}

}  // namespace
