// Reading and writing drivers' var stores with configuration strings: the strings sent, the
// answers accepted, and the routing flag that lets a driver call back into the browser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/cache/ConfigStringAccess.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/HiiConfig.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeHii.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kStoreGuid = {
    0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
constexpr EFI_GUID kListGuid = {
    0x5D2C0A11, 0x7E2B, 0x4F4C, {0x9A, 0x61, 0x3B, 0x5E, 0x0C, 0x1D, 0x44, 0x21}};
constexpr EFI_GUID kUndiGuid = {
    0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};

// What the driver side saw and answers: one instance per test, reached from the services.
struct DriverSide {
  std::u16string request;
  std::u16string answer;
  std::u16string routed;
  bool routingFlagInside = false;
};
DriverSide* gDriver = nullptr;

char16_t* PoolCopy(const std::u16string& text) {
  auto* copy =
      static_cast<char16_t*>(platform::AllocatePoolChecked((text.size() + 1) * sizeof(char16_t)));
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

EFI_STATUS Answer(const char16_t* request, char16_t** results) {
  gDriver->request = request;
  gDriver->routingFlagInside = gInRoutingCall.Get();
  *results = PoolCopy(gDriver->answer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RoutingExtract(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* request,
                                 char16_t**, char16_t** results) {
  return Answer(request, results);
}

EFI_STATUS EFIAPI RoutingRoute(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* config,
                               char16_t**) {
  gDriver->routed = config;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI AccessExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                                char16_t**, char16_t** results) {
  return Answer(request, results);
}

// A vendor node of 20 bytes and the end node: 24 bytes.
struct __attribute__((packed)) DriverPath {
  uint8_t type = 1, subType = 4;
  uint16_t length = 20;
  EFI_GUID vendor = kListGuid;
  uint8_t end[4] = {0x7F, 0xFF, 4, 0};
};
static_assert(sizeof(DriverPath) == 24);

class ConfigStrings : public ::testing::Test {
 protected:
  ConfigStrings() {
    gDriver = &driver;
    EFI_HANDLE fontHandle = nullptr;
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    firmware.Install(&driverHandle, EFI_DEVICE_PATH_PROTOCOL_GUID, &path);
    firmware.Install(&driverHandle, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &access);
    hiiHandle = hii.Add(fake::PackageList(kListGuid, {}), driverHandle);
    hii.routing()->ExtractConfig = RoutingExtract;
    hii.routing()->RouteConfig = RoutingRoute;
  }
  ~ConfigStrings() override { gDriver = nullptr; }

  SETUP_VARIABLE_RECORD Store(std::u16string_view name, uint16_t size, uint32_t flags = 0,
                              const EFI_GUID& guid = kStoreGuid) {
    SETUP_VARIABLE_RECORD record{};
    record.vendorGuid = guid;
    for (size_t i = 0; i < name.size(); ++i) record.name[i] = name[i];
    record.size = size;
    record.flags = flags;
    record.hiiHandle = hiiHandle;
    return record;
  }

  std::u16string Header(const SETUP_VARIABLE_RECORD& record) {
    char16_t* header = nullptr;
    UINTN size = 0;
    EXPECT_EQ(BuildConfigHeader(record, &header, &size), EFI_SUCCESS);
    std::u16string text = header == nullptr ? u"" : header;
    platform::FreePoolMemory(header);
    return text;
  }

  Bytes Read(const SETUP_VARIABLE_RECORD& record, UINTN offset, UINTN width, EFI_STATUS expected) {
    uint8_t* buffer = nullptr;
    EXPECT_EQ(ReadVariableByConfigString(record, &buffer, offset, width), expected);
    if (buffer == nullptr) return {};
    Bytes bytes(buffer, buffer + width);
    platform::FreePoolMemory(buffer);
    return bytes;
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  DriverSide driver;
  // The engine locates the font service with the others; an empty interface stands for it.
  void* font[4] = {};
  DriverPath path;
  EFI_HII_CONFIG_ACCESS_PROTOCOL access{AccessExtract, nullptr, nullptr};
  EFI_HANDLE driverHandle = nullptr;
  EFI_HII_HANDLE hiiHandle = nullptr;
};

TEST_F(ConfigStrings, HeaderNamesTheStoreInLowerCaseHex) {
  std::u16string header = Header(Store(u"Setup", 8));
  EXPECT_EQ(header.size(), 117u);
  EXPECT_EQ(header.substr(0, 37), u"GUID=67452301ab89efcd0123456789abcdef");
  EXPECT_EQ(header.substr(37, 26), u"&NAME=00530065007400750070");
  EXPECT_EQ(header.substr(63, 14), u"&PATH=01041400");
}

TEST_F(ConfigStrings, BufferReadAsksForTheRangeAndZeroExtendsAShortAnswer) {
  SETUP_VARIABLE_RECORD record = Store(u"Setup", 8);
  std::u16string header = Header(record);
  driver.answer = header + u"&OFFSET=4&WIDTH=2&VALUE=7";
  EXPECT_EQ(Read(record, 4, 2, EFI_SUCCESS), (Bytes{0x07, 0x00}));
  EXPECT_EQ(driver.request, header + u"&OFFSET=4&WIDTH=2");

  driver.answer = header + u"&OFFSET=4&WIDTH=2&VALUE=1234";
  EXPECT_EQ(Read(record, 4, 2, EFI_SUCCESS), (Bytes{0x34, 0x12}));
}

TEST_F(ConfigStrings, MalformedAnswersAreRefused) {
  SETUP_VARIABLE_RECORD record = Store(u"Setup", 2);
  std::u16string header = Header(record);
  for (const std::u16string& answer : {header + u"&OFFSET=0&VALUE=12",
                                       std::u16string(u"&NAME=00&PATH=00&OFFSET=0&WIDTH=1&VALUE=1"),
                                       header + u"&VALUE=12&OFFSET=0&WIDTH=1"}) {
    driver.answer = answer;
    EXPECT_TRUE(Read(record, 0, 2, EFI_NOT_FOUND).empty());
  }
  EXPECT_EQ(ValidateConfigResponse((header + u"&x=1").c_str(), true), EFI_SUCCESS);
}

TEST_F(ConfigStrings, NameValueReadFindsItsNameAfterTheHeader) {
  // "ID" also ends "GUID" at the start of the answer, which must not be taken for it.
  SETUP_VARIABLE_RECORD record = Store(u"ID", 2, SETUP_STORE_NAME_VALUE);
  std::u16string header = Header(record);
  driver.answer = header + u"&ID=0102";
  EXPECT_EQ(Read(record, 0, 2, EFI_SUCCESS), (Bytes{0x02, 0x01}));
  EXPECT_EQ(driver.request, header + u"&ID");

  driver.answer = header + u"&Other=0102";
  EXPECT_TRUE(Read(record, 0, 2, EFI_NOT_FOUND).empty());
}

TEST_F(ConfigStrings, WritesSendTheValueMostSignificantDigitFirst) {
  SETUP_VARIABLE_RECORD record = Store(u"Setup", 2);
  std::u16string header = Header(record);
  Bytes value = {0x34, 0x12};
  ASSERT_EQ(WriteVariableByConfigString(record, value.data(), value.size()), EFI_SUCCESS);
  EXPECT_EQ(driver.routed, header + u"&OFFSET=0&WIDTH=2&VALUE=1234");

  SETUP_VARIABLE_RECORD named = Store(u"Pin", 4, SETUP_STORE_NAME_VALUE);
  std::u16string namedHeader = Header(named);
  Bytes number = {0x01, 0x00, 0x00, 0x00};
  ASSERT_EQ(WriteVariableByConfigString(named, number.data(), number.size()), EFI_SUCCESS);
  EXPECT_EQ(driver.routed, namedHeader + u"&Pin=00000001&");
  // A short string question is still sent as a string.
  Bytes text = {'A', 0, 'b', 0};
  ASSERT_EQ(WriteVariableByConfigString(named, text.data(), text.size(), true), EFI_SUCCESS);
  EXPECT_EQ(driver.routed, namedHeader + u"&Pin=00410062&");
}

TEST_F(ConfigStrings, TheNetworkStoreIsNeverWritten) {
  Bytes value = {1};
  EXPECT_EQ(WriteVariableByConfigString(Store(u"UndiNVData", 1, 0, kUndiGuid), value.data(), 1),
            EFI_SUCCESS);
  EXPECT_TRUE(driver.routed.empty());
}

TEST_F(ConfigStrings, RoutingFlagIsSetOnlyDuringTheCall) {
  SETUP_VARIABLE_RECORD record = Store(u"Setup", 1);
  driver.answer = Header(record) + u"&OFFSET=0&WIDTH=1&VALUE=01";
  Read(record, 0, 1, EFI_SUCCESS);
  EXPECT_TRUE(driver.routingFlagInside);
  EXPECT_FALSE(gInRoutingCall.Get());
  {
    RoutingCallScope outer;
    Read(record, 0, 1, EFI_SUCCESS);
    EXPECT_TRUE(gInRoutingCall.Get());
  }
  EXPECT_FALSE(gInRoutingCall.Get());
}

TEST_F(ConfigStrings, CallbackContextIsAStackOfTen) {
  for (uint32_t i = 1; i <= kCallbackContextDepth + 1; ++i)
    SetCallbackContext(reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{i}), i);
  EXPECT_EQ(CallbackVariableIndex(), kCallbackContextDepth);
  for (uint32_t i = 0; i < kCallbackContextDepth + 1; ++i) SetCallbackContext(nullptr, 0);
  EXPECT_EQ(CallbackHiiHandle(), nullptr);
  EXPECT_EQ(CallbackVariableIndex(), 0u);
}

}  // namespace
}  // namespace forms::test
