/*
 * Checks the size text that FindDeviceSizeText makes for a device path, against a fake disk and
 * partition. The fixture installs both handles and fills in their media. The tests then ask for
 * the text by path and compare it, with "(none)" standing for a null result.
 */
#include "engine/boot/DeviceSizeText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/uefi/BlockIo.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using namespace boot_test;

constexpr uint8_t kSataSubType = 18;

// A disk on a SATA port with one partition below it, each with Block I/O and a device path.
class DeviceSizeTextTest : public ::testing::Test {
 protected:
  DeviceSizeTextTest() {
    AppendNode(diskPath, HARDWARE_DEVICE_PATH, 1, {0x1F, 0x02});
    AppendNode(diskPath, MESSAGING_DEVICE_PATH, kSataSubType, {0, 0, 0xFF, 0xFF, 0, 0});
    // Copied before either path gets its end node, so that the partition's path is the disk's path
    // plus one node.
    partitionPath = diskPath;
    AppendNode(partitionPath, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, std::vector<uint8_t>(38, 1));
    AppendEnd(diskPath);
    AppendEnd(partitionPath);
    // Add keeps the addresses of the path bytes and of the media. The media may therefore be
    // filled in afterwards, but the paths must not grow any more.
    disk = Add(diskPath, diskMedia, diskIo);
    partition = Add(partitionPath, partitionMedia, partitionIo);
    diskMedia.MediaPresent = true;
    diskMedia.BlockSize = 512;
    // The last block counts from 0, so the disk has 2'097'152 blocks of 512 bytes, which is 1024
    // MB.
    diskMedia.LastBlock = 2'097'151;
    partitionMedia = diskMedia;
    partitionMedia.LogicalPartition = true;
    // About half a megabyte, so a text made from the partition's own size could not be mistaken
    // for the disk's.
    partitionMedia.LastBlock = 1'000;
  }
  EFI_HANDLE Add(std::vector<uint8_t>& path, EFI_BLOCK_IO_MEDIA& media, EFI_BLOCK_IO_PROTOCOL& io) {
    io.Media = &media;
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, path.data());
    firmware.Install(&handle, EFI_BLOCK_IO_PROTOCOL_GUID, &io);
    return handle;
  }
  std::u16string Text(const std::vector<uint8_t>& path) {
    auto text = FindDeviceSizeText(path);
    return text ? std::u16string(text.get()) : u"(none)";
  }

  fake::FakeFirmware firmware;
  std::vector<uint8_t> diskPath, partitionPath;
  EFI_BLOCK_IO_MEDIA diskMedia{}, partitionMedia{};
  EFI_BLOCK_IO_PROTOCOL diskIo{}, partitionIo{};
  EFI_HANDLE disk = nullptr, partition = nullptr;
};

TEST_F(DeviceSizeTextTest, APartitionReportsTheSizeOfItsWholeDisk) {
  EXPECT_EQ(GetWholeDiskHandle(partition), disk);
  EXPECT_EQ(Text(partitionPath), u" (1024MB) ");
  auto file = partitionPath;
  // Takes the end node off, so that the file node continues the path.
  file.resize(file.size() - 4);
  auto node = FilePath(u"\\EFI\\BOOT\\BOOTX64.EFI");
  file.insert(file.end(), node.begin(), node.end());
  EXPECT_EQ(Text(file), u" (1024MB) ");
}

TEST_F(DeviceSizeTextTest, NoMediaOrNoDiskNodeGivesNoText) {
  // The partition's media still reports a medium, so the missing text shows that the disk's media
  // is the one consulted.
  diskMedia.MediaPresent = false;
  EXPECT_EQ(Text(partitionPath), u"(none)");
  diskMedia.MediaPresent = true;
  EXPECT_EQ(Text(FilePath()), u"(none)");  // no disk-like node on the way
}

}  // namespace
