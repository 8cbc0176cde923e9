// The copy of the download onto USB sticks of the root bridge's ports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uefi/DevicePath.h"
#include "tests/firmware/FakeFileSystem.h"
#include "update/download/CopyToUsb.h"

namespace {

// {type, subtype} nodes of `length` bytes each, then the end node.
std::vector<uint8_t> Path(std::initializer_list<std::pair<uint8_t, uint8_t>> nodes,
                          uint8_t length = 6) {
  std::vector<uint8_t> path;
  for (auto [type, subtype] : nodes) {
    path.insert(path.end(), {type, subtype, length, 0});
    path.resize(path.size() + length - 4);
  }
  path.insert(path.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  return path;
}

const std::vector<uint8_t> kUsbStick = Path({{2, 1}, {1, 1}, {3, 5}, {4, 1}});
const std::vector<uint8_t> kBehindBridge = Path({{2, 1}, {1, 1}, {1, 1}, {3, 5}});
const std::vector<uint8_t> kSataDisk = Path({{2, 1}, {1, 1}, {3, 0x12}});

TEST(CopyToUsb, EveryRootBridgeStickGetsTheFileAndNoOtherVolume) {
  fake::FakeFirmware fw;
  fake::FakeVolume first(fw, u"A"), second(fw, u"B"), bridged(fw, u"C"), disk(fw, u"D"),
      unknown(fw, u"E");
  first.SetDevicePath(kUsbStick);
  second.SetDevicePath(kUsbStick);
  bridged.SetDevicePath(kBehindBridge);
  disk.SetDevicePath(kSataDisk);
  // An older, longer copy is replaced whole, not overwritten at its start.
  second.AddFile(u"K17VQ.ROM", std::vector<uint8_t>(100, 0xEE));
  const std::vector<uint8_t> image = {1, 2, 3};
  EXPECT_EQ(update::CopyFileToUSB(image, u"K17VQ.ROM"), EFI_SUCCESS);
  EXPECT_EQ(first.files().at(u"K17VQ.ROM"), image);
  EXPECT_EQ(second.files().at(u"K17VQ.ROM"), image);
  for (const fake::FakeVolume* other : {&bridged, &disk, &unknown})
    EXPECT_TRUE(other->files().empty());
  for (const fake::FakeVolume* volume : {&first, &second}) EXPECT_EQ(volume->OpenFiles(), 0u);
}

TEST(CopyToUsb, OnlyAPlainNameIsWrittenAndOnlyWhereAStickIs) {
  fake::FakeFirmware fw;
  fake::FakeVolume stick(fw, u"A");
  stick.SetDevicePath(kUsbStick);
  const std::vector<uint8_t> image = {1};
  for (const char16_t* name : {u"EFI\\BOOT\\BOOTX64.EFI", u"../x", u"", u"a:b"})
    EXPECT_EQ(update::CopyFileToUSB(image, name), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(stick.files().empty());
  EXPECT_EQ(update::CopyFileToUSB(image, update::kDownloadCopyName), EFI_SUCCESS);
  EXPECT_EQ(stick.files().count(u"Download.zip"), 1u);

  fake::FakeFirmware bare;
  fake::FakeVolume disk(bare, u"D");
  disk.SetDevicePath(kSataDisk);
  EXPECT_EQ(update::CopyFileToUSB(image, u"K17VQ.ROM"), EFI_NOT_FOUND);
}

}  // namespace
