// Drive connector lookup and the short text of device paths.
#include "engine/boot/DriveNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/PciIo.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using namespace boot_test;

// The text comes from the pool and PoolPtr frees it once it is copied. A null result becomes
// "<null>", so that a comparison fails with a readable text.
std::u16string ShortText(const std::vector<uint8_t>& path) {
  platform::PoolPtr<char16_t> text(
      DevicePathToShortText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data())));
  return text ? std::u16string(text.get()) : u"<null>";
}

TEST(DriveNames, ShortTextNamesEachNodeAndLeavesOutAcpi) {
  fake::FakeFirmware firmware;
  std::vector<uint8_t> path;
  // The expected text begins with PCI, so this first node leaves neither a name nor a separator.
  AppendNode(path, ACPI_DEVICE_PATH, 1, {0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0});
  AppendNode(path, HARDWARE_DEVICE_PATH, 1, {1, 1});  // function 1, device 1
  // Has no name of its own in the short text and is given by type and subtype in hex, hence 12 for
  // 0x12. Unlike the PCI node, it is not followed by a backslash.
  AppendNode(path, MESSAGING_DEVICE_PATH, 0x12, {0, 0, 0xFF, 0xFF, 0, 0});
  std::vector<uint8_t> hd(38, 0);
  hd[0] = 3;  // partition 3
  // The signature follows 4 bytes of partition number, 8 of start and 8 of size, hence offset 20.
  // The first three GUID fields are little-endian, so the bytes 10 11 12 13 print as 13121110,
  // while the last eight print in their stored order.
  for (int i = 0; i < 16; ++i) hd[20 + i] = static_cast<uint8_t>(0x10 + i);
  hd[36] = 2;  // partition format: GPT
  hd[37] = 2;  // signature type: GUID
  AppendNode(path, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, hd);
  AppendEnd(path);
  EXPECT_EQ(ShortText(path),
            u"PCI(1|1)\\DevicePath(Type 3, SubType 12)"
            u"HD(Part3,Sig13121110-1514-1716-1819-1a1b1c1d1e1f)");
}

TEST(DriveNames, ALongPathIsCutAtTheWorkArea) {
  fake::FakeFirmware firmware;
  std::vector<uint8_t> path;
  for (int i = 0; i < 200; ++i) AppendNode(path, HARDWARE_DEVICE_PATH, 1, {0xA, 0x1F});
  AppendEnd(path);
  const std::u16string text = ShortText(path);
  // 511 characters and the terminator make 512. The cut may fall inside a node's text.
  EXPECT_EQ(text.size(), 511u);
  EXPECT_EQ(text.substr(0, 10), u"PCI(1F|A)\\");
}

// A disk behind a controller: its path, Disk Info with a channel and device, and the
// controller's PCI I/O answering a vendor/device dword.
struct FakeDisk {
  EFI_DISK_INFO_PROTOCOL info{};
  EFI_PCI_IO_PROTOCOL pci{};
  uint32_t channel = 0;
  uint32_t device = 0;
  uint32_t id = 0;
  std::vector<uint8_t> controllerPath;
  std::vector<uint8_t> diskPath;
};
// WhichIde and PciRead get no pointer to the FakeDisk, so they find it here. Disk sets it and the
// fixture's destructor clears it.
FakeDisk* gDisk = nullptr;

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device) {
  *channel = gDisk->channel;
  *device = gDisk->device;
  return EFI_SUCCESS;
}
// Answers the id at offset 0 and zero elsewhere. It ignores width and count and writes 4 bytes, so
// it suits reads of a single dword. The vendor is in the low half: 0x43B81022 is vendor 1022,
// device 43B8.
EFI_STATUS EFIAPI PciRead(EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t offset, UINTN,
                          void* buffer) {
  *static_cast<uint32_t*>(buffer) = offset == 0 ? gDisk->id : 0;
  return EFI_SUCCESS;
}

class DiskPortTest : public ::testing::Test {
 protected:
  // Builds a controller and a disk behind it and returns the disk's handle. It appends to the
  // vectors of the one FakeDisk, so it is meant to be called once in a test.
  EFI_HANDLE Disk(uint8_t pciDevice, uint8_t function, uint8_t messaging, uint32_t id,
                  uint32_t channel, uint32_t device) {
    gDisk = &disk;
    disk.info.WhichIde = WhichIde;
    disk.pci.Pci.Read = PciRead;
    disk.id = id;
    disk.channel = channel;
    disk.device = device;
    AppendNode(disk.controllerPath, HARDWARE_DEVICE_PATH, 1, {function, pciDevice});
    // Taken before the end node is added, so that the disk's path begins with the controller's.
    // That shared beginning is what links a disk to its controller.
    disk.diskPath = disk.controllerPath;
    AppendEnd(disk.controllerPath);
    AppendNode(disk.diskPath, MESSAGING_DEVICE_PATH, messaging, {0, 0, 0, 0});
    AppendEnd(disk.diskPath);
    EFI_HANDLE controller = nullptr;
    firmware.Install(&controller, EFI_DEVICE_PATH_PROTOCOL_GUID, disk.controllerPath.data());
    firmware.Install(&controller, EFI_PCI_IO_PROTOCOL_GUID, &disk.pci);
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, disk.diskPath.data());
    firmware.Install(&handle, EFI_DISK_INFO_PROTOCOL_GUID, &disk.info);
    return handle;
  }
  ~DiskPortTest() override { gDisk = nullptr; }
  fake::FakeFirmware firmware;
  FakeDisk disk;
};

constexpr uint8_t kSata = 0x12;
constexpr uint8_t kAtapi = 1;
constexpr uint8_t kNvme = 23;

TEST_F(DiskPortTest, AChipsetSataChannelGivesItsConnector) {
  // Channel 2 gives index 4, so the connector is looked up and is not the channel itself. The
  // index counts from 0, the printed name from 1.
  EXPECT_EQ(GetSataPortIndex(Disk(0, 1, kSata, 0x43B81022, 2, 0)), 4) << "SATA6G_5";
}

TEST_F(DiskPortTest, PositionsAndChannelsOutsideTheTablesGiveNoConnector) {
  // The same controller as in the test before, so channel 9 is what makes the lookup fail.
  EXPECT_EQ(GetSataPortIndex(Disk(0, 1, kSata, 0x43B81022, 9, 0)), kNoConnector);
}

TEST_F(DiskPortTest, LegacyIdePositionsBeyondTheTableGiveNoConnector) {
  EXPECT_EQ(GetSataPortIndex(Disk(0x14, 5, kAtapi, 0, 1, 1)), kNoConnector);  // position 7
}

TEST_F(DiskPortTest, LegacyIdeInsideTheTableAndOtherControllers) {
  // The controller reports 0 as its id, so the connector must come from the PCI position, the
  // channel and the device.
  EXPECT_EQ(GetSataPortIndex(Disk(0x14, 1, kAtapi, 0, 0, 1)), 2);
}

TEST_F(DiskPortTest, NvmeAndUnknownControllersGiveNoConnector) {
  // The controller id is the one that gives a connector for SATA. Here the disk's NVMe node rules
  // it out.
  EXPECT_EQ(GetSataPortIndex(Disk(0, 1, kNvme, 0x43B81022, 0, 0)), kNoConnector);
}

TEST_F(DiskPortTest, TheQ35AhciControllerGivesNoConnector) {
  // This is an AHCI controller with a SATA disk at channel 0, so neither the kind of disk nor the
  // channel is the reason for the refusal.
  EXPECT_EQ(GetSataPortIndex(Disk(0x1F, 2, kSata, 0x29228086, 0, 0)), kNoConnector);
}

}  // namespace
