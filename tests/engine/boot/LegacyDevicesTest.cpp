// Legacy device groups against a fake legacy BIOS and its BBS table: the rebuild after
// enumeration, the load of default groups, and the priorities written before a legacy boot.
#include "engine/boot/LegacyDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "engine/boot/LegacyPriorities.h"
#include "engine/boot/LoadOption.h"
#include "engine/services/BoardHooks.h"
#include "forms/save/OrderSave.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/Guids.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Order = std::vector<uint16_t>;

// A legacy BIOS with a table that tests can edit. The protocol functions receive a pointer to the
// protocol and cast it back to this struct, so the protocol has to stay the first member.
struct FakeLegacyBios {
  EFI_LEGACY_BIOS_PROTOCOL protocol{};
  std::vector<BBS_TABLE> table;
  int boots = 0;
  FakeLegacyBios() {
    // Just these two functions are filled in. The protocol's other pointers stay null.
    protocol.GetBbsInfo = GetBbsInfo;
    protocol.LegacyBoot = LegacyBoot;
  }
  static EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL* self, EFI_DEVICE_PATH_PROTOCOL*,
                                      uint32_t, void*) {
    ++reinterpret_cast<FakeLegacyBios*>(self)->boots;
    // Returns as a failed boot does, which is what makes a caller go on to a further attempt.
    return EFI_DEVICE_ERROR;
  }
  static EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount,
                                      void** hddInfo, uint16_t* count, uint8_t** entries) {
    // Hands out the table itself, not a copy. Priorities written by the engine can thus be read
    // back from the table, which must keep its size after the engine has asked for it.
    auto* bios = reinterpret_cast<FakeLegacyBios*>(self);
    *hddCount = 0;
    *hddInfo = nullptr;
    *count = static_cast<uint16_t>(bios->table.size());
    *entries = reinterpret_cast<uint8_t*>(bios->table.data());
    return EFI_SUCCESS;
  }
};
// Guards the casts from protocol to FakeLegacyBios in the two functions above.
static_assert(offsetof(FakeLegacyBios, protocol) == 0);

// A group of LegacyDevOrder: type, length, indexes.
Bytes Group(uint32_t type, const Order& indexes) {
  Bytes bytes(6);
  // The length counts its own two bytes but not the type. Two indexes give 2 + 4 = 6, and the
  // whole group takes 4 + 6 = 10 bytes, a figure that the offsets checked below rely on.
  const uint16_t length = static_cast<uint16_t>(2 + 2 * indexes.size());
  std::memcpy(bytes.data(), &type, 4);
  std::memcpy(bytes.data() + 4, &length, 2);
  for (uint16_t index : indexes) {
    bytes.push_back(static_cast<uint8_t>(index));
    bytes.push_back(static_cast<uint8_t>(index >> 8));
  }
  return bytes;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes OrderBytes(const Order& order) {
  Bytes bytes(order.size() * 2);
  std::memcpy(bytes.data(), order.data(), bytes.size());
  return bytes;
}

// Holds a ten-entry BBS table, the boot options and the stored variables that the legacy device
// code works on. Tests add options and groups first, then run a rebuild, a save or a boot and read
// the results back.
class LegacyDevices : public ::testing::Test {
 protected:
  LegacyDevices() {
    bios.table.resize(10);
    // All ten entries start as hard disks without a priority. Tests place the same indexes in CD
    // or USB groups too, where the group's type is what counts.
    for (BBS_TABLE& entry : bios.table) {
      entry = {};
      entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
      entry.DeviceType = BBS_TYPE_HARDDISK;
    }
    gBootOptions.clear();
  }
  ~LegacyDevices() override {
    gBootOptions.clear();
    // The fake BIOS is a member and goes away with the fixture, so the engine's hold on it is
    // reset for the next test.
    ResetLegacyBios();
  }
  // Kept out of the constructor so that a test can also run with no legacy BIOS at all.
  void InstallBios() {
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_LEGACY_BIOS_PROTOCOL_GUID, &bios.protocol);
  }
  // A BBS option: its BBS node and end node.
  void AddBbs(uint16_t number, uint16_t type) {
    BOOT_OPTION option;
    option.number = number;
    option.attributes = LOAD_OPTION_ACTIVE;
    // The node's 9 bytes are a 4-byte header, the device type, the status flags and an empty
    // description of one zero byte. Only the low byte of the type is filled in, which covers the
    // types used here.
    option.devicePath = {BBS_DEVICE_PATH,
                         1,
                         9,
                         0,
                         static_cast<uint8_t>(type),
                         0,
                         0,
                         0,
                         0,
                         END_DEVICE_PATH_TYPE,
                         END_ENTIRE_DEVICE_PATH_SUBTYPE,
                         4,
                         0};
    gBootOptions.push_back(option);
  }
  void AddUefi(uint16_t number) {
    BOOT_OPTION option;
    option.number = number;
    option.attributes = LOAD_OPTION_ACTIVE;
    // A file path node of 6 bytes, 4 of header and one 16-bit character. Its type is what tells it
    // from a BBS option.
    option.devicePath = {MEDIA_DEVICE_PATH,
                         MEDIA_FILEPATH_DP,
                         6,
                         0,
                         'a',
                         0,
                         END_DEVICE_PATH_TYPE,
                         END_ENTIRE_DEVICE_PATH_SUBTYPE,
                         4,
                         0};
    gBootOptions.push_back(option);
  }
  // Gives BBS entry `index` a device handle with its own path.
  Bytes GiveHandle(uint8_t index) {
    // The index is part of the path, so two entries get different paths and a device can be
    // recognised by its path alone.
    paths.push_back({HARDWARE_DEVICE_PATH, 1, 6, 0, index, 0, END_DEVICE_PATH_TYPE,
                     END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
    EFI_HANDLE handle = nullptr;
    // The firmware keeps this address. It stays valid when paths grows later, because moving an
    // inner vector hands over its buffer.
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, paths.back().data());
    const auto value = reinterpret_cast<uintptr_t>(handle);
    // The table links an entry to its device handle through these two 32-bit fields, the low half
    // in IBV1 and the high half in IBV2.
    bios.table[index].IBV1 = static_cast<uint32_t>(value);
    bios.table[index].IBV2 = static_cast<uint32_t>(uint64_t{value} >> 32);
    return paths.back();
  }
  void Store(const Order& bootOrder, const Bytes& groups) {
    firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, OrderBytes(bootOrder));
    firmware.SetVariable(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, groups,
                         EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
  }
  Bytes Stored(const char16_t* name, const EFI_GUID& vendor) const {
    const fake::Variable* variable = firmware.GetVariable(name, vendor);
    // A missing variable looks the same as an empty one, so tests that care about deletion ask the
    // firmware directly.
    return variable == nullptr ? Bytes{} : variable->data;
  }
  std::vector<uint16_t> Devices(uint16_t number) {
    std::vector<uint16_t> devices;
    // The option must exist, since the result of the lookup is used without a check.
    for (const BBS_DEVICE_ENTRY& device : FindBootOption(number)->legacyDevices)
      devices.push_back(device.bbsIndex);
    return devices;
  }
  std::vector<uint16_t> Priorities() const {
    std::vector<uint16_t> priorities;
    priorities.reserve(bios.table.size());
    for (const BBS_TABLE& entry : bios.table) priorities.push_back(uint16_t{entry.BootPriority});
    return priorities;
  }

  fake::FakeFirmware firmware;
  FakeLegacyBios bios;
  std::vector<Bytes> paths;
};

TEST_F(LegacyDevices, TheRebuildFollowsBootOrderAndDropsOptionsWithoutAGroup) {
  InstallBios();
  AddBbs(1, BBS_TYPE_HARDDISK);
  AddUefi(2);
  AddBbs(3, BBS_TYPE_CDROM);
  AddBbs(4, BBS_TYPE_USB);
  // The CD group is stored first although its option comes later in BootOrder. Option 4 has no USB
  // group and 9 has no option.
  Store({1, 2, 3, 4, 9}, Join({Group(BBS_TYPE_CDROM, {6}), Group(BBS_TYPE_HARDDISK, {2, 5})}));

  RebuildLegacyDevOrder();
  EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID),
            Join({Group(BBS_TYPE_HARDDISK, {2, 5}), Group(BBS_TYPE_CDROM, {6})}));
  // The UEFI option 2 keeps its place without a group, since it needs none. The options 4 and 9
  // are dropped.
  EXPECT_EQ(Stored(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID), OrderBytes({1, 2, 3}));
  EXPECT_EQ(Stored(u"LegacyDev", LEGACY_DEV_ORDER_GUID), (Bytes{2, 0}));
  EXPECT_EQ(Stored(u"LegacyGroup", LEGACY_DEV_ORDER_GUID), (Bytes{0, 0}));
  EXPECT_EQ(Devices(1), (std::vector<uint16_t>{2, 5}));
  // The hard disk group with two indexes takes 10 bytes, so the CD group now begins at offset 10.
  EXPECT_EQ(FindBootOption(3)->legacyGroupOffset, 10u);
  EXPECT_TRUE(FindBootOption(4)->legacyDevices.empty());
  // Each device is named, with "Unknown" for what it lacks.
  EXPECT_NE(FindBootOption(1)->legacyDevices[0].name[0], u'\0');
}

// A hard disk's name ends in its size, set off by one blank.
TEST_F(LegacyDevices, ADisksNameEndsInItsSize) {
  InstallBios();
  AddBbs(1, BBS_TYPE_HARDDISK);
  Store({1}, Group(BBS_TYPE_HARDDISK, {2}));
  Bytes path;
  boot_test::AppendNode(path, HARDWARE_DEVICE_PATH, 1, {0x1F, 0x02});
  boot_test::AppendNode(path, MESSAGING_DEVICE_PATH, 18, {0, 0, 0xFF, 0xFF, 0, 0});  // SATA
  boot_test::AppendEnd(path);
  EFI_BLOCK_IO_MEDIA media{};
  media.MediaPresent = true;
  media.BlockSize = 512;
  // Counted from 0, so 2'097'152 blocks of 512 bytes, which is 1024 MB.
  media.LastBlock = 2'097'151;
  EFI_BLOCK_IO_PROTOCOL io{};
  io.Media = &media;
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, path.data());
  firmware.Install(&handle, EFI_BLOCK_IO_PROTOCOL_GUID, &io);
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // Ties BBS entry 2, the one listed in the group, to the handle that carries the disk's path and
  // media.
  bios.table[2].IBV1 = static_cast<uint32_t>(value);
  bios.table[2].IBV2 = static_cast<uint32_t>(uint64_t{value} >> 32);

  RebuildLegacyDevOrder();
  ASSERT_EQ(FindBootOption(1)->legacyDevices.size(), 1u);
  const std::u16string name(FindBootOption(1)->legacyDevices[0].name);
  // The size text is 10 characters long with its blanks, so a longer name is needed to show that
  // something stands before it.
  ASSERT_GT(name.size(), 10u);
  EXPECT_EQ(name.substr(name.size() - 10), u" (1024MB) ");
  EXPECT_EQ(name.find(u"  "), std::u16string::npos) << "a double blank in the name";
}

TEST_F(LegacyDevices, TheGroupEditedIsTheNthVisibleBbsOption) {
  // The chosen group is a global that the fixture does not reset, so the test clears it here and
  // again at its end.
  gCurrentLegacyOption.reset();
  AddBbs(1, BBS_TYPE_HARDDISK);
  AddUefi(2);
  AddBbs(3, BBS_TYPE_CDROM);
  gBootOptions.back().attributes |= LOAD_OPTION_HIDDEN;
  AddBbs(4, BBS_TYPE_USB);
  forms::SETUP_CONTROL_RECORD slot{};
  uint16_t value = 0x1234;
  EXPECT_FALSE(GetAdjacentBbsEntry(slot, true, &value)) << "no group chosen yet";
  // The output keeps its earlier value when the call fails.
  EXPECT_EQ(value, 0x1234);

  SelectLegacyBootOption(1);  // the UEFI option and the hidden one do not count
  ASSERT_NE(CurrentLegacyOption(), nullptr);
  // Counting from 0, the visible BBS options are 1 and 4, so position 1 is option 4.
  EXPECT_EQ(CurrentLegacyOption()->number, 4);
  SelectLegacyBootOption(2);  // past the last one
  // A position out of range leaves the earlier choice in place instead of clearing it.
  EXPECT_EQ(CurrentLegacyOption()->number, 4);
  // A new enumeration that drops the option leaves no group chosen.
  gBootOptions.pop_back();
  // The choice is looked up among the present options at the time of asking, so it does not lead
  // to an option that is gone.
  EXPECT_EQ(CurrentLegacyOption(), nullptr);
  gCurrentLegacyOption.reset();
}

TEST_F(LegacyDevices, DisabledDevicesGoLastAndStayDisabledOnlyWhenTheUserDisabledThem) {
  InstallBios();
  // DisabledDevs identifies devices by device path rather than by index, so the path of device 3
  // serves as its contents.
  const Bytes third = GiveHandle(3);
  struct Case {
    const char* what;
    uint32_t type;
    bool listed;
    Order expected;
  };
  // A high byte of FF marks a device as disabled and the low byte keeps its index: 0xFF03 is
  // device 3. When it is listed it moves behind 1 and 4. Otherwise it becomes a plain 3 again and
  // keeps its place in front.
  const Case cases[] = {
      {"listed in DisabledDevs", BBS_TYPE_HARDDISK, true, {1, 4, 0xFF03}},
      {"not listed", BBS_TYPE_HARDDISK, false, {3, 1, 4}},
      {"network devices are always enabled again", BBS_TYPE_EMBEDDED_NETWORK, true, {3, 1, 4}},
  };
  for (const Case& c : cases) {
    // Each case adds option 1 anew, so the one of the case before has to go.
    gBootOptions.clear();
    AddBbs(1, static_cast<uint16_t>(c.type));
    Store({1}, Group(c.type, {0xFF03, 1, 4}));
    if (c.listed)
      firmware.SetVariable(u"DisabledDevs", DISABLED_DEVS_GUID, third);
    else
      firmware.variables().erase({u"DisabledDevs", DISABLED_DEVS_GUID});
    // The group is stored afresh for each case, so the result depends on the device type and on
    // DisabledDevs, not on the rebuild before.
    RebuildLegacyDevOrder();
    EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID), Group(c.type, c.expected))
        << c.what;
  }
}

TEST_F(LegacyDevices, ADeviceDisabledInSetupIsSavedDisabledAndStaysSoAfterTheNextStart) {
  InstallBios();
  const Bytes third = GiveHandle(3);
  AddBbs(1, BBS_TYPE_HARDDISK);
  Store({1}, Group(BBS_TYPE_HARDDISK, {3, 1, 4}));
  // Settles the group as 3, 1, 4, all enabled, before setup edits it.
  RebuildLegacyDevOrder();
  // Setup writes this marker in place of a device's index, so an edited slot no longer says which
  // device was disabled.
  const uint16_t marker = 0xFFFE;  // the boot list's disabled marker
  const uint16_t markerBefore = std::exchange(gBootOrderDisabledMarker, marker);
  // Plays the part of setup: puts the edited slots into a cache entry, saves it, and checks that
  // saving changed the variable but not the cache.
  auto save = [&](const Order& slots) {
    const Bytes edited = Group(BBS_TYPE_HARDDISK, slots);
    forms::VARIABLE_CACHE_ENTRY entry{};
    forms::AssignCacheEntry(entry, edited.data(), edited.size());
    forms::SaveLegacyDevOrder(entry);
    EXPECT_EQ(Bytes(entry.data, entry.data + entry.size), edited) << "the cache keeps its markers";
    forms::ClearCacheEntry(entry);
  };

  // 1 and 4 are still listed, so the marker must stand for 3. It is stored as 0xFF03, and the path
  // of device 3 goes into DisabledDevs.
  save({1, 4, marker});
  EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID),
            Group(BBS_TYPE_HARDDISK, {1, 4, 0xFF03}));
  EXPECT_EQ(Stored(u"DisabledDevs", DISABLED_DEVS_GUID), third);
  // Stands for the next start: the stored path confirms that the user disabled the device, so the
  // rebuild leaves it disabled.
  RebuildLegacyDevOrder();
  EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID),
            Group(BBS_TYPE_HARDDISK, {1, 4, 0xFF03}));

  // With the device enabled again no path is left to list, and the variable is deleted rather than
  // stored empty.
  save({3, 1, 4});
  EXPECT_EQ(firmware.GetVariable(u"DisabledDevs", DISABLED_DEVS_GUID), nullptr);
  // The marker is a global, so later tests get back the value found at the start.
  gBootOrderDisabledMarker = markerBefore;
}

TEST_F(LegacyDevices, AGroupThatLeavesTheVariableStopsTheRebuildAndChangesNothing) {
  InstallBios();
  AddBbs(1, BBS_TYPE_HARDDISK);
  AddBbs(3, BBS_TYPE_CDROM);
  // A value no rebuild would give here, so it shows whether the options were touched before the
  // damage was noticed.
  FindBootOption(1)->legacyGroupOffset = 77;
  Bytes groups = Join({Group(BBS_TYPE_HARDDISK, {2}), Group(BBS_TYPE_CDROM, {6, 7})});
  // The first group takes 8 bytes, and a length follows its group's 4-byte type. The second group
  // really has length 6, so 12 reaches past the end of the variable.
  groups[8 + 4] = 12;  // the second group claims more than is left
  Store({1, 3}, groups);

  RebuildLegacyDevOrder();
  // Even the intact first group is not applied: the groups are checked as a whole before anything
  // is written.
  EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID), groups);
  EXPECT_EQ(Stored(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID), OrderBytes({1, 3}));
  EXPECT_EQ(FindBootOption(1)->legacyGroupOffset, 77u);
  EXPECT_TRUE(FindBootOption(1)->legacyDevices.empty());

  // An index past the BBS table is left out rather than read.
  Store({1}, Group(BBS_TYPE_HARDDISK, {2, 40}));
  RebuildLegacyDevOrder();
  // The table has ten entries, so index 40 is dropped while the rest of the group stays.
  EXPECT_EQ(Stored(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID), Group(BBS_TYPE_HARDDISK, {2}));
}

TEST_F(LegacyDevices, BootingOneDeviceOfAGroupPutsItFirstAndTheRestAfter) {
  InstallBios();
  AddBbs(1, BBS_TYPE_HARDDISK);
  AddBbs(2, BBS_TYPE_CDROM);
  // Device 8 is stored as disabled, so it belongs to the group but must not get a priority.
  Store({1, 2}, Join({Group(BBS_TYPE_HARDDISK, {5, 7, 9, 0xFF08}), Group(BBS_TYPE_CDROM, {1})}));
  RebuildLegacyDevOrder();
  // A device the stored group no longer lists must not boot.
  BBS_DEVICE_ENTRY gone;
  // Device 4 is added to the option in memory but not to the stored group, so the two disagree on
  // purpose.
  gone.bbsIndex = 4;
  FindBootOption(1)->legacyDevices.push_back(gone);
  // An ignored entry has to keep this value through both assignments.
  bios.table[0].BootPriority = BBS_IGNORE_ENTRY;

  ASSERT_EQ(SelectBbsDeviceForBoot(*FindBootOption(1), 2), EFI_SUCCESS);
  const uint16_t U = BBS_UNPRIORITIZED_ENTRY, X = BBS_DO_NOT_BOOT_FROM, I = BBS_IGNORE_ENTRY;
  // Position 2 of the group is device 9, which gets 0. The devices 5 and 7 follow with 1 and 2,
  // then CD device 1 with 3. The disabled 8 and the unlisted 4 must not boot, and 2, 3 and 6
  // belong to no group and keep their value.
  EXPECT_EQ(Priorities(), (std::vector<uint16_t>{I, 3, U, U, X, 1, U, 2, X, 0}));

  // A boot by number: the option's group, then the other BBS options of the list.
  const uint16_t rest[] = {2, 1};
  ASSERT_EQ(AssignBootPriorities(*FindBootOption(2), rest, 2), EFI_SUCCESS);
  // The CD device now gets 0, and 5, 7 and 9 follow in stored order, so the earlier selection of 9
  // left no trace. Option 2 also stands in the rest list but is not numbered twice.
  EXPECT_EQ(Priorities(), (std::vector<uint16_t>{I, 0, U, U, X, 1, U, 2, X, 3}));
  // The second argument is a position in the group, not a BBS index, so 9 is out of range although
  // device 9 exists.
  EXPECT_EQ(SelectBbsDeviceForBoot(*FindBootOption(1), 9), EFI_INVALID_PARAMETER);
}

TEST_F(LegacyDevices, LoadingDefaultsTakesTheDefaultGroupsOnlyWhenEveryOneIsThere) {
  InstallBios();
  AddBbs(1, BBS_TYPE_HARDDISK);
  AddBbs(2, BBS_TYPE_CDROM);
  const Bytes current = Join({Group(BBS_TYPE_HARDDISK, {5}), Group(BBS_TYPE_CDROM, {6})});
  // The groups are stored with the hard disk first, but BootOrder names the CD option first.
  Store({2, 1}, current);
  RebuildLegacyDevOrder();  // BootOrder 2, 1
  const Bytes defaults = Join({Group(BBS_TYPE_HARDDISK, {7, 5}), Group(BBS_TYPE_CDROM, {6, 8})});
  forms::VARIABLE_CACHE_ENTRY cache{};
  forms::AssignCacheEntry(cache, current.data(), current.size());
  forms::VARIABLE_CACHE_ENTRY fromDefaults{};
  forms::AssignCacheEntry(fromDefaults, defaults.data(), defaults.size());

  ASSERT_EQ(SyncLegacyDevOrderToBootOrder(cache, fromDefaults), EFI_SUCCESS);
  // The contents come from the defaults, the order from BootOrder. The defaults may list devices
  // such as 7 and 8 that the current groups lack.
  EXPECT_EQ(Bytes(cache.data, cache.data + cache.size),
            Join({Group(BBS_TYPE_CDROM, {6, 8}), Group(BBS_TYPE_HARDDISK, {7, 5})}));
  // The CD group with two indexes takes 10 bytes, and the hard disk group now follows it.
  EXPECT_EQ(FindBootOption(1)->legacyGroupOffset, 10u);

  // The hard disk's device is in no default group: the cache keeps what it had.
  const Bytes before(cache.data, cache.data + cache.size);
  // The CD group alone would fit. The current hard disk 5 is missing, though, and a single missing
  // device is enough to refuse the defaults altogether.
  const Bytes other = Join({Group(BBS_TYPE_HARDDISK, {3}), Group(BBS_TYPE_CDROM, {6})});
  forms::AssignCacheEntry(fromDefaults, other.data(), other.size());
  EXPECT_NE(SyncLegacyDevOrderToBootOrder(cache, fromDefaults), EFI_SUCCESS);
  EXPECT_EQ(Bytes(cache.data, cache.data + cache.size), before);
  // The offsets stay too, so they still match the groups in the unchanged cache.
  EXPECT_EQ(FindBootOption(1)->legacyGroupOffset, 10u);
  // The entries own their data buffers and release them here.
  forms::ClearCacheEntry(cache);
  forms::ClearCacheEntry(fromDefaults);
}

TEST_F(LegacyDevices, DefaultGroupsAreFittedToTheDevicesNowPresent) {
  InstallBios();
  GiveHandle(2);  // a SATA disk
  // BBS entry 4: a disk behind a USB port.
  paths.push_back({MESSAGING_DEVICE_PATH, 5, 6, 0, 1, 0, END_DEVICE_PATH_TYPE,
                   END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  EFI_HANDLE usb = nullptr;
  firmware.Install(&usb, EFI_DEVICE_PATH_PROTOCOL_GUID, paths.back().data());
  const auto value = reinterpret_cast<uintptr_t>(usb);
  bios.table[4].IBV1 = static_cast<uint32_t>(value);
  bios.table[4].IBV2 = static_cast<uint32_t>(uint64_t{value} >> 32);

  // Two hard disk groups, told apart by bus: device 2 has a non-USB path and device 4 a USB one.
  // In all 8 + 10 + 8 = 26 bytes, the size that defaults are measured against.
  const Bytes current = Join({Group(BBS_TYPE_CDROM, {6}), Group(BBS_TYPE_HARDDISK, {2, 9}),
                              Group(BBS_TYPE_HARDDISK, {4})});
  // In the first case the default group {4} has the right type for {2, 9} but the wrong bus, so
  // {9, 2} is taken. The all-zero defaults have the right size, but a group of length 0 would not
  // move a walk over the groups forward, so they must be refused.
  const struct {
    const char* what;
    Bytes defaults;
    Bytes expected;
  } cases[] = {
      {"each current group takes the first default group of its type and, for disks, its bus",
       Join({Group(BBS_TYPE_HARDDISK, {4}), Group(BBS_TYPE_HARDDISK, {9, 2}),
             Group(BBS_TYPE_CDROM, {6})}),
       Join({Group(BBS_TYPE_CDROM, {6}), Group(BBS_TYPE_HARDDISK, {9, 2}),
             Group(BBS_TYPE_HARDDISK, {4})})},
      {"defaults that leave a device out keep the current order",
       Join({Group(BBS_TYPE_HARDDISK, {4}), Group(BBS_TYPE_HARDDISK, {9, 2}),
             Group(BBS_TYPE_USB, {6})}),
       current},
      {"defaults of another size give none", Group(BBS_TYPE_HARDDISK, {9, 2}), {}},
      {"a default group of length 0 gives none", Bytes(current.size(), 0), {}},
  };
  Store({1}, current);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MatchDefaultLegacyDevOrder(c.defaults), c.expected);
  }
  // The defaults that matched a moment ago now give nothing, because there is no stored order to
  // fit them to.
  firmware.variables().clear();
  EXPECT_TRUE(MatchDefaultLegacyDevOrder(cases[0].defaults).empty()) << "no current order";
}

TEST_F(LegacyDevices, WithoutALegacyBiosNothingIsWrittenAndThePrioritiesFail) {
  AddBbs(1, BBS_TYPE_HARDDISK);
  Store({1}, Group(BBS_TYPE_HARDDISK, {2}));
  // InstallBios was not called, so this must return without writing although the option and its
  // group match.
  RebuildLegacyDevOrder();
  EXPECT_TRUE(Stored(u"LegacyDev", LEGACY_DEV_ORDER_GUID).empty());
  EXPECT_EQ(AssignBootPriorities(*FindBootOption(1), nullptr, 0), EFI_NOT_FOUND);
  EXPECT_EQ(SelectBbsDeviceForBoot(*FindBootOption(1), 0), EFI_NOT_FOUND);
  forms::VARIABLE_CACHE_ENTRY cache{}, defaults{};
  // Both entries are empty, and the result still names the missing BIOS rather than bad data.
  EXPECT_EQ(SyncLegacyDevOrderToBootOrder(cache, defaults), EFI_NOT_FOUND);
}

TEST_F(LegacyDevices, AFailedLegacyBootIsRetriedOnceForEachFurtherDeviceOfItsGroup) {
  InstallBios();
  AddUefi(1);
  AddBbs(2, BBS_TYPE_HARDDISK);
  // Three blank entries: the number of devices in the group is what sets the number of retries.
  gBootOptions.back().legacyDevices.resize(3);
  RetryLegacyBootCurrent();  // no BootCurrent
  // Without BootCurrent there is no telling which option was tried, so nothing is booted.
  EXPECT_EQ(bios.boots, 0);
  // Option 1 is a UEFI option and gives no legacy boot. Option 2 has three devices, the first of
  // which counts as already tried, which leaves two attempts. LegacyBoot fails each time, so both
  // are made.
  for (const auto& [current, boots] : {std::pair{1, 0}, std::pair{2, 2}}) {
    bios.boots = 0;
    firmware.SetVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID,
                         {static_cast<uint8_t>(current), 0});
    RetryLegacyBootCurrent();
    EXPECT_EQ(bios.boots, boots) << "BootCurrent " << current;
  }
}

}  // namespace
