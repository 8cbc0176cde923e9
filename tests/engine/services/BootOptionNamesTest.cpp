// What setup's boot order lists show for an option: a BBS option goes by the first device of its
// cached legacy group.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/boot/LoadOption.h"
#include "forms/cache/VariableCache.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

constexpr uint32_t kLegacyDevOrder = 8;

BOOT_OPTION BbsOption() {
  BOOT_OPTION option;
  option.number = 1;
  option.description = u"Hard Drive";
  option.devicePath = {BBS_DEVICE_PATH,
                       BBS_BBS_DP,
                       8,
                       0,
                       BBS_TYPE_HARDDISK,
                       0,
                       0,
                       0,
                       END_DEVICE_PATH_TYPE,
                       END_ENTIRE_DEVICE_PATH_SUBTYPE,
                       4,
                       0};
  option.legacyDevices.resize(2);
  option.legacyDevices[0].bbsIndex = 5;
  std::memcpy(option.legacyDevices[0].name, u"P0: disk", sizeof(u"P0: disk"));
  option.legacyDevices[1].bbsIndex = 7;
  std::memcpy(option.legacyDevices[1].name, u"P1: disk", sizeof(u"P1: disk"));
  return option;
}

// The hard-disk group: type, length, two indexes.
std::vector<uint8_t> Group(uint16_t first, uint16_t second) {
  return {BBS_TYPE_HARDDISK,
          0,
          0,
          0,
          6,
          0,
          static_cast<uint8_t>(first),
          static_cast<uint8_t>(first >> 8),
          static_cast<uint8_t>(second),
          static_cast<uint8_t>(second >> 8)};
}

class BootOptionNames : public BoardCache {
 protected:
  BootOptionNames() {
    gBootOptions = {BbsOption()};
    gBootOrderDisabledMarker = 0xFFFF;
    firmware.SetVariable(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, Group(7, 5),
                         EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }
  ~BootOptionNames() override { gBootOptions.clear(); }
  void Cache(const std::vector<uint8_t>& group) {
    VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(kLegacyDevOrder);
    ASSERT_TRUE(entry != nullptr && entry->size == group.size());
    std::memcpy(entry->data, group.data(), group.size());
  }
};

TEST_F(BootOptionNames, ABbsOptionIsNamedByTheFirstDeviceOfItsGroup) {
  struct Case {
    std::vector<uint8_t> group;
    std::u16string name;
  };
  std::vector<uint8_t> cutOff = Group(7, 5);
  cutOff[4] = 20;  // a length past the variable's end
  const Case cases[] = {
      {Group(7, 5), u"P1: disk"},
      {Group(5, 7), u"P0: disk"},
      {Group(0xFFFF, 5), u"Disabled in BBS Order"},
      {Group(9, 5), u"Hard Drive"},  // no device of the option has the index
      {cutOff, u"Hard Drive"},
  };
  for (const auto& c : cases) {
    Cache(c.group);
    EXPECT_EQ(std::u16string(GetBootOptionName(gBootOptions[0])), c.name);
  }
  EXPECT_EQ(GetLegacyGroupName(gBootOptions[0]), nullptr) << "an unreadable group has no name";
}

}  // namespace
}  // namespace forms::test
