// The file layer on fake volumes and the built-in font.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "gui/runtime/vfs/VfsFile.h"
#include "platform/uefi/LoadedImage.h"
#include "tests/firmware/FakeFileSystem.h"

namespace gui {
namespace {

class Vfs : public ::testing::Test {
 protected:
  // Volumes 0 to `count` − 1; the driver comes from volume `own` (none when −1).
  void MakeVolumes(size_t count, int own = -1) {
    for (size_t i = 0; i < count; ++i)
      volumes_.push_back(std::make_unique<fake::FakeVolume>(firmware_, u"VOL"));
    // The loaded image's DeviceHandle is what names the driver's own volume. The protocol is
    // installed by address, so loaded_ is a member and not a local of this function.
    if (own >= 0) {
      loaded_.DeviceHandle = volumes_[static_cast<size_t>(own)]->handle();
      EFI_HANDLE image = firmware_.image();
      firmware_.Install(&image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded_);
    }
  }
  // Opens, reads all and closes; the bytes, or a marker when it did not open.
  std::vector<uint8_t> ReadAll(std::u16string_view name) {
    VfsFile* file = VfsOpenForRead(name);
    if (file == nullptr) return {0xEE};
    std::vector<uint8_t> bytes(file->size);
    const uint32_t read = VfsRead(file, bytes.data(), file->size);
    // Closed before the length check, so a short read leaves no file open and the OpenFiles()
    // counts in the tests stay meaningful.
    VfsClose(file);
    if (read != bytes.size()) return {0xDD};
    return bytes;
  }

  // Declared before volumes_, which are built on it, so that it is destroyed after them.
  fake::FakeFirmware firmware_;
  std::vector<std::unique_ptr<fake::FakeVolume>> volumes_;
  EFI_LOADED_IMAGE_PROTOCOL loaded_{};
};

TEST_F(Vfs, TheBuiltInFontOpensByItsExactNameAndSeeksWithinItsSize) {
  VfsFile* font = VfsOpenForRead(u"DroidSans.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->size, VfsBuiltinFiles()[0].data.size());
  std::array<uint8_t, 4> head{};
  ASSERT_EQ(VfsRead(font, head.data(), 4), 4u);
  EXPECT_EQ(head, (std::array<uint8_t, 4>{0, 1, 0, 0}));  // TrueType version 1.0
  EXPECT_EQ(VfsSeek(font, 40, 0), EFI_SUCCESS);
  EXPECT_EQ(VfsSeek(font, 20, 1), EFI_SUCCESS);
  EXPECT_EQ(font->position, 60u);
  // 60 plus the whole size lies past the end: the seek is refused and the position stays at 60.
  EXPECT_EQ(VfsSeek(font, font->size, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(font->position, 60u);
  ASSERT_EQ(VfsSeek(font, font->size - 5, 0), EFI_SUCCESS);
  std::array<uint8_t, 10> tail{};
  // Five bytes are left and ten are asked for, so nothing is copied and the position does not
  // move.
  EXPECT_EQ(VfsRead(font, tail.data(), 10), 0u);  // never a partial read
  EXPECT_EQ(font->position, font->size - 5);
  VfsClose(font);
  EXPECT_EQ(VfsOpenForRead(u"droidsans.ttf"), nullptr);
}

TEST_F(Vfs, AUrlOpensOnTheDriversOwnVolumeFirstThenOnTheOthers) {
  MakeVolumes(3, 1);
  volumes_[2]->AddFile(u"x.png", {2});
  // Volume 1 is the driver's own but has no such file yet, so the search goes on to volume 2. Once
  // volume 1 has one too, it wins although volume 2 still holds its copy.
  EXPECT_EQ(ReadAll(u"FILE://x.png"), std::vector<uint8_t>{2});
  volumes_[1]->AddFile(u"x.png", {1});
  EXPECT_EQ(ReadAll(u"file://x.png"), std::vector<uint8_t>{1});
  volumes_[2]->AddFile(u"dir\\y.png", {22});
  EXPECT_EQ(ReadAll(u"file://fs2:\\dir\\y.png"), std::vector<uint8_t>{22});
  EXPECT_EQ(ReadAll(u"file://missing.png"), std::vector<uint8_t>{0xEE});
  // Covers the failed lookup as well: trying a volume in vain must not leave a file open on it.
  for (const auto& v : volumes_) EXPECT_EQ(v->OpenFiles(), 0u);
}

TEST_F(Vfs, VolumeNumbersAreNeverTakenOverByLabels) {
  volumes_.push_back(std::make_unique<fake::FakeVolume>(firmware_, u"USB"));
  // This label begins with "fs0", yet the path fs0: must still reach volume 0.
  volumes_.push_back(std::make_unique<fake::FakeVolume>(firmware_, u"fs0 backup"));
  volumes_.push_back(std::make_unique<fake::FakeVolume>(firmware_, u"MY STICK"));
  volumes_[0]->AddFile(u"a", {10});
  volumes_[1]->AddFile(u"a", {11});
  volumes_[2]->AddFile(u"a", {12});
  EXPECT_EQ(ReadAll(u"file://fs0:\\a"), std::vector<uint8_t>{10});
  // A label matches by its beginning, with an underscore standing for the space: MY_ST finds "MY
  // STICK".
  VfsObject* byLabel = VfsOpenPath(u"MY_ST:\\a", VFS_MODE_READ);
  ASSERT_NE(byLabel, nullptr);
  EXPECT_EQ(byLabel->handle, volumes_[2]->handle());
  EXPECT_EQ(VfsCloseObject(byLabel), EFI_SUCCESS);
  EXPECT_EQ(VfsOpenPath(u"fs9:\\a", VFS_MODE_READ), nullptr);
}

TEST_F(Vfs, VolumesPastTheTenthAreNamedInDecimal) {
  MakeVolumes(12);
  // Index 11 needs two digits. The file is looked up both by search, which has to get as far as
  // the last volume, and by the name fs11.
  volumes_[11]->AddFile(u"late.png", {11});
  EXPECT_EQ(ReadAll(u"file://late.png"), std::vector<uint8_t>{11});
  EXPECT_EQ(ReadAll(u"file://fs11:\\late.png"), std::vector<uint8_t>{11});
}

TEST_F(Vfs, AShortReadIsAFailureAndReadsPastTheEndAreRefused) {
  MakeVolumes(1);
  volumes_[0]->AddFile(u"big", std::vector<uint8_t>(100, 7));
  VfsFile* file = VfsOpenForRead(u"file://fs0:\\big");
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> buffer(100);
  volumes_[0]->LimitReads(60);
  EXPECT_EQ(VfsRead(file, buffer.data(), 100), 0u);
  volumes_[0]->LimitReads(SIZE_MAX);
  // Goes back to the start, so that the next read begins at byte 0 wherever the short one left the
  // position.
  EXPECT_EQ(VfsSeekObject(file->object, 0, 0), EFI_SUCCESS);
  EXPECT_EQ(VfsRead(file, buffer.data(), 90), 90u);
  // 90 + 20 is past the 100 bytes of the file; the ten that remain are not handed out.
  EXPECT_EQ(VfsRead(file, buffer.data(), 20), 0u);
  EXPECT_EQ(VfsSeekObject(file->object, 5, 2), EFI_UNSUPPORTED);
  EXPECT_EQ(VfsSeekObject(file->object, 101, 0), EFI_NOT_FOUND);
  VfsClose(file);
  EXPECT_EQ(volumes_[0]->OpenFiles(), 0u);
}

TEST_F(Vfs, AnObjectWithoutItsSignaturesIsRefused) {
  // No signature is written to this object. The head in front keeps a look at the four bytes
  // before the object inside the struct.
  struct {
    uint32_t head = 0;
    VfsObject object;
  } foreign;
  EXPECT_EQ(VfsGetObjectSize(&foreign.object), 0u);
  EXPECT_EQ(VfsSeekObject(&foreign.object, 0, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(VfsCloseObject(&foreign.object), EFI_INVALID_PARAMETER);
  EXPECT_EQ(VfsCloseObject(nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
}  // namespace gui
