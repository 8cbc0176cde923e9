#include "engine/support/ConfigString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/FakeFirmware.h"

namespace {

TEST(StripConfigValues, TurnsAConfigurationIntoItsRequest) {
  struct Case {
    std::u16string config;
    std::u16string request;
  } cases[] = {
      {u"GUID=01&NAME=02&PATH=03&OFFSET=0&WIDTH=2&VALUE=1234",
       u"GUID=01&NAME=02&PATH=03&OFFSET=0&WIDTH=2"},
      {u"OFFSET=0&WIDTH=1&VALUE=ff&OFFSET=1&WIDTH=1&VALUE=00&X=1",
       u"OFFSET=0&WIDTH=1&OFFSET=1&WIDTH=1&X=1"},
      {u"GUID=01&VALUEX=1&NAME=2", u"GUID=01&VALUEX=1&NAME=2"},  // only the VALUE= pair
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string buffer = c.config;
    StripConfigValues(buffer.data(), (buffer.size() + 1) * sizeof(char16_t));
    EXPECT_EQ(std::u16string(buffer.c_str()), c.request);
  }
}

TEST(StripConfigValues, ReadsNoFurtherThanItsBuffer) {
  // No terminator inside the given size: the text ends with the buffer.
  std::u16string buffer = u"A=1&VALUE=22&B=3";
  size_t size = std::u16string(u"A=1&VALUE=22").size() * sizeof(char16_t);
  StripConfigValues(buffer.data(), size);
  EXPECT_EQ(std::u16string(buffer.c_str()), u"A=1");
}

std::u16string HexOf(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  for (uint8_t b : bytes) {
    text += u"0123456789abcdef"[b >> 4];
    text += u"0123456789abcdef"[b & 0xF];
  }
  return text;
}

TEST(FindHandleFromConfigPath, ResolvesAWellFormedPath) {
  fake::FakeFirmware firmware;
  std::vector<uint8_t> path = {0x01, 0x01, 0x06, 0x00, 0x00, 0x1F, 0x7F, 0xFF, 0x04, 0x00};
  EFI_HANDLE device = nullptr;
  firmware.Install(&device, EFI_DEVICE_PATH_PROTOCOL_GUID, path.data());
  std::u16string config = u"GUID=00&NAME=00&PATH=" + HexOf(path) + u"&OFFSET=0";
  EFI_HANDLE found = nullptr;
  EXPECT_EQ(FindHandleFromConfigPath(config.c_str(), &found), EFI_SUCCESS);
  EXPECT_EQ(found, device);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST(FindHandleFromConfigPath, RefusesWhatIsNotAPathOfThisMachine) {
  fake::FakeFirmware firmware;
  std::vector<uint8_t> path = {0x01, 0x01, 0x06, 0x00, 0x00, 0x1F, 0x7F, 0xFF, 0x04, 0x00};
  EFI_HANDLE device = nullptr;
  firmware.Install(&device, EFI_DEVICE_PATH_PROTOCOL_GUID, path.data());
  const std::u16string cases[] = {
      u"GUID=00&NAME=00",
      u"GUID=00&NAME=00&PATH=&OFFSET=0",
      u"GUID=00&NAME=00&PATH=0101ff00001f7fff0400",  // the first node runs past the bytes
      u"GUID=00&NAME=00&PATH=0101060000",            // cut off before the end node
      u"GUID=00&NAME=00&PATH=0601060000"
      u"1f7fff0400",  // not a node type of a device
      u"GUID=00&NAME=00&PATH=0101060000"
      u"207fff0400",  // a device no handle has
  };
  for (const std::u16string& config : cases) {
    EFI_HANDLE found = nullptr;
    EXPECT_EQ(FindHandleFromConfigPath(config.c_str(), &found), EFI_NOT_FOUND)
        << std::string(config.begin(), config.end());
  }
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

}  // namespace
