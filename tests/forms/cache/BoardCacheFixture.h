// The board's setup data loaded and indexed on the fake firmware, as the engine's entry leaves
// it before the cache is filled; every test ends with the caches and the tables released.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeHii.h"

namespace forms::test {

inline constexpr EFI_GUID kGlobalVendor = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
inline constexpr EFI_GUID kLumoVendor = {
    0x044A00E3, 0xC764, 0x4B50, {0x97, 0xCE, 0xBC, 0x19, 0x11, 0x9F, 0xD0, 0x3C}};
inline constexpr EFI_GUID kSetupVendor = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

// Board variable indexes the tests use.
inline constexpr uint32_t kSetupVariable = 16;
inline constexpr uint32_t kLanguageCodesVariable = 17;
inline constexpr uint32_t kResetRequest = 20;

class BoardCache : public ::testing::Test {
 protected:
  BoardCache();
  ~BoardCache() override;

  std::vector<uint8_t> Stored(const std::u16string& name, const EFI_GUID& vendor) const;
  // The edited cache's bytes of a variable.
  std::vector<uint8_t> Cached(uint32_t index);

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeFirmwareVolume volume{firmware};
};

}  // namespace forms::test
