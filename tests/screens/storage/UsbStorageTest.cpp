#include "screens/storage/UsbStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/firmware/FakeFileSystem.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Node(uint8_t type, uint8_t subType, size_t payload = 0) {
  Bytes node(4 + payload, 0);
  node[0] = type;
  node[1] = subType;
  node[2] = static_cast<uint8_t>(node.size());
  return node;
}

Bytes Path(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes& n : nodes) path.insert(path.end(), n.begin(), n.end());
  Bytes end = Node(0x7F, 0xFF);
  path.insert(path.end(), end.begin(), end.end());
  return path;
}

const Bytes kAcpi = Node(2, 1, 8), kPci = Node(1, 1, 2), kUsb = Node(3, 5, 2),
            kSata = Node(3, 0x12, 6), kHardDrive = Node(4, 1, 38), kCdrom = Node(4, 2, 20);

std::u16string Text(const screens::OwnedText& text) { return text ? text.get() : u"(null)"; }

class UsbStorageTest : public ::testing::Test {
 protected:
  void TearDown() override { screens::FreeUsbVolumes(); }
  fake::FakeFirmware fw_;
};

TEST_F(UsbStorageTest, NoFileSystemGivesUnsupportedAndEmptyCounts) {
  EXPECT_EQ(screens::EnumerateUsbVolumes(), EFI_UNSUPPORTED);
  EXPECT_EQ(screens::Volumes().HandleCount, 0u);
  EXPECT_EQ(screens::Volumes().UsbCount, 0u);
  EXPECT_EQ(screens::OpenVolumeFile(screens::Volumes(), u"fs0:\\a.cap", EFI_FILE_MODE_READ),
            nullptr);
}

TEST_F(UsbStorageTest, CountsUsbSticksButNotDisksOrUsbOpticalDrives) {
  fake::FakeVolume sata(fw_, u"DISK"), stick(fw_, u"STICK"), cdrom(fw_, u"CD"),
      second(fw_, u"SECOND");
  sata.SetDevicePath(Path({kAcpi, kPci, kSata, kHardDrive}));
  stick.SetDevicePath(Path({kAcpi, kPci, kUsb, kHardDrive}));
  cdrom.SetDevicePath(Path({kAcpi, kPci, kUsb, kCdrom}));
  second.SetDevicePath(Path({kAcpi, kPci, kUsb, kUsb, kHardDrive}));
  stick.SetVolumeSize(64ull << 20);
  second.SetVolumeSize((3ull << 30) + 12345);

  ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);
  const screens::VolumeList& list = screens::Volumes();
  ASSERT_EQ(list.HandleCount, 4u);
  ASSERT_EQ(list.UsbCount, 2u);
  EXPECT_EQ(list.IsUsb, (std::vector<uint8_t>{0, 1, 0, 1}));
  EXPECT_EQ(list.UsbToHandle, (std::vector<uint64_t>{1, 3}));
  // A stick is named by its handle index everywhere, in its label as in the name that opens files.
  EXPECT_EQ(Text(list.UsbLabels[0]), u"fs1:\\ [USB 64 MB]");
  EXPECT_EQ(Text(list.UsbLabels[1]), u"fs3:\\ [USB 3072 MB]");
  EXPECT_EQ(Text(list.UsbNames[0]), u"fs1:\\");
  EXPECT_EQ(Text(list.UsbNames[1]), u"fs3:\\");
  EXPECT_EQ(Text(list.Labels[0]), u"fs0:\\ [0 MB]");
  EXPECT_EQ(Text(list.Labels[3]), u"fs3:\\ [3072 MB]");
  EXPECT_EQ(Text(list.Names[2]), u"fs2:\\");
}

TEST_F(UsbStorageTest, OpensFilesByVolumePrefixAndReadsAndWritesThemWhole) {
  fake::FakeVolume first(fw_, u"A"), stick(fw_, u"B");
  stick.AddFile(u"dir\\bios.cap", Bytes(5000, 0x42));
  ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);
  const screens::VolumeList& list = screens::Volumes();

  EXPECT_EQ(screens::OpenVolumeFile(list, u"fs1:dir\\bios.cap", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(screens::OpenVolumeFile(list, u"fs1:", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(screens::OpenVolumeFile(list, u"fs2:\\dir\\bios.cap", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(screens::OpenVolumeFile(list, u"fs0:\\dir\\bios.cap", EFI_FILE_MODE_READ), nullptr);

  EFI_FILE_PROTOCOL* file =
      screens::OpenVolumeFile(list, u"fs1:\\dir\\bios.cap", EFI_FILE_MODE_READ);
  ASSERT_NE(file, nullptr);
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
  // A first information buffer too small for the record grows to what the file asks.
  EXPECT_EQ(screens::ReadWholeFile(file, &data, &size, 8), 5000u);
  EXPECT_EQ(size, 5000u);
  EXPECT_EQ(data.get()[4999], 0x42);
  file->Close(file);

  // Writing fewer bytes than the file holds leaves its tail.
  file = screens::OpenVolumeFile(list, u"fs1:\\dir\\bios.cap",
                                 EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  ASSERT_NE(file, nullptr);
  const Bytes head(10, 0x07);
  EXPECT_EQ(screens::WriteWholeFile(file, head.data(), &size, head.size()), 10u);
  file->Close(file);
  const Bytes& stored = stick.files().at(u"dir\\bios.cap");
  EXPECT_EQ(stored.size(), 5000u);
  EXPECT_EQ(stored[0], 0x07);
  EXPECT_EQ(stored[10], 0x42);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(UsbStorageTest, ListsFoldersAndFirmwareFilesOnly) {
  fake::FakeVolume stick(fw_, u"B");
  for (const char16_t* name : {u"fw\\A.CAP", u"fw\\b.cap", u"fw\\C.Cap", u"fw\\old.CAP.bak",
                               u"fw\\notes.txt", u"fw\\sub\\inner.cap"})
    stick.AddFile(name, Bytes(3, 1));
  stick.AddFile(
      u"fw\\a-file-with-a-rather-long-name-that-outgrows-the-first-buffer-of-the-"
      u"directory-read-and-must-be-read-again-with-a-larger-one-0123456789.cap",
      Bytes(77, 1));
  ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);

  auto listing = screens::ListDirectory(screens::Volumes(), u"fs0:\\fw\\", u".cap", u".CAP");
  ASSERT_NE(listing, nullptr);
  std::vector<std::u16string> names;
  for (const auto& name : listing->Names) names.push_back(name.get());
  const std::vector<std::u16string> expected = {
      u"..",
      u"A.CAP",
      u"a-file-with-a-rather-long-name-that-outgrows-the-first-buffer-of-the-directory-read-"
      u"and-must-be-read-again-with-a-larger-one-0123456789.cap",
      u"b.cap",
      u"old.CAP.bak",
      u"sub"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(listing->Count, expected.size());
  EXPECT_EQ(listing->IsDirectory, (std::vector<uint8_t>{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(listing->Sizes[2], 77u);
  EXPECT_EQ(listing->Times[1].Year, 2018);

  EXPECT_EQ(screens::ListDirectory(screens::Volumes(), u"fs0:\\missing\\", u".cap", u".CAP"),
            nullptr);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST(ParseVolumeNumber, ReadsTheNumberOfTheVolumePrefix) {
  struct Case {
    const char16_t* path;
    uint64_t number;
  } cases[] = {
      {u"fs12:\\x", 12},
      {u"fs0:\\", 0},
      {u"fs 7:\\a", 7},
      {u"fs99999999999999999999999:\\a", UINT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(screens::ParseVolumeNumber(c.path), c.number);

  char16_t text[] = u"xxabcxx";
  screens::TrimCharacter(text, u'x');
  EXPECT_EQ(std::u16string(text), u"abc");
}

}  // namespace
