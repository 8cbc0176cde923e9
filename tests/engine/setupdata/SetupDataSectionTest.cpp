#include <gtest/gtest.h>

#include "tests/engine/setupdata/SetupDataFixture.h"

namespace engine::test {
namespace {

constexpr EFI_GUID kOtherSubtype = {0x12345678, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};

std::vector<uint8_t> SectionWithRoot(uint32_t marker) {
  SetupDataImage image;
  image.rootFormSetGuid = {marker, 0, 0, {}};
  return image.Build();
}

EFI_GUID LoadedRoot() {
  auto section = LoadedSetupData();
  if (!section) return {};
  return Get<EFI_GUID>(std::vector<uint8_t>(section->begin(), section->end()),
                       offsetof(SETUP_DATA_HEADER, rootFormSetGuid));
}

TEST_F(SetupDataTest, TakesTheFirstSectionOfTheSetupDataSubtype) {
  const std::vector<uint8_t> pe32(64, 0x4D);
  DriverFile({{EFI_SECTION_PE32, pe32},
              fake::SubtypeGuidSection(kOtherSubtype, SectionWithRoot(1)),
              fake::RawSection(SectionWithRoot(2)),
              fake::SubtypeGuidSection(kSetupDataSectionGuid, SectionWithRoot(3)),
              fake::SubtypeGuidSection(kSetupDataSectionGuid, SectionWithRoot(4))});
  ASSERT_EQ(LoadSetupData(firmware.image()), EFI_SUCCESS);
  EXPECT_EQ(LoadedRoot().Data1, 3u);
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u);  // the other sub-type's buffer went back
}

TEST_F(SetupDataTest, AFileWithoutTheSectionGivesTheVolumesStatusAndKeepsNothing) {
  DriverFile({fake::SubtypeGuidSection(kOtherSubtype, SectionWithRoot(1)),
              // Too short to hold a sub-type GUID at all.
              {EFI_SECTION_FREEFORM_SUBTYPE_GUID, {0xFE, 0x61}}});
  EXPECT_EQ(LoadSetupData(firmware.image()), EFI_NOT_FOUND);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
  EXPECT_FALSE(LoadedSetupData());
  EXPECT_EQ(IndexSetupData(), EFI_NOT_READY);
}

TEST_F(SetupDataTest, AVolumeErrorEndsTheSearchWithItsStatus) {
  DriverFile({fake::SubtypeGuidSection(kSetupDataSectionGuid, SectionWithRoot(1))});
  volume.FailNextReadSection(EFI_DEVICE_ERROR);
  EXPECT_EQ(LoadSetupData(firmware.image()), EFI_DEVICE_ERROR);
  EXPECT_EQ(volume.readSectionCalls(), 1u);
}

TEST_F(SetupDataTest, AnImageNotFromAFirmwareFileHasNoSetupData) {
  // The image handle has no Loaded Image at all.
  EXPECT_EQ(LoadSetupData(firmware.image()), EFI_UNSUPPORTED);

  // Loaded from a file of a file system: its path is no firmware-file node.
  std::vector<uint8_t> path = {MEDIA_DEVICE_PATH,
                               MEDIA_FILEPATH_DP,
                               6,
                               0,
                               'a',
                               0,
                               END_DEVICE_PATH_TYPE,
                               END_ENTIRE_DEVICE_PATH_SUBTYPE,
                               4,
                               0};
  EFI_LOADED_IMAGE_PROTOCOL loaded{};
  loaded.DeviceHandle = volume.handle();
  loaded.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.data());
  EFI_HANDLE image = firmware.image();
  ASSERT_EQ(firmware.Install(&image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded), EFI_SUCCESS);
  EXPECT_EQ(LoadSetupData(firmware.image()), EFI_NOT_FOUND);
  EXPECT_EQ(volume.readSectionCalls(), 0u);
  firmware.Uninstall(image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded);
}

TEST_F(SetupDataTest, ADeviceWithoutAFirmwareVolumeGivesThatStatus) {
  std::vector<uint8_t> path = {MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, 20, 0};
  path.resize(20);
  std::memcpy(path.data() + 4, &kDriverFile, sizeof(kDriverFile));
  path.insert(path.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  EFI_LOADED_IMAGE_PROTOCOL loaded{};
  loaded.DeviceHandle = firmware.NewHandle();
  loaded.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.data());
  EFI_HANDLE image = firmware.image();
  ASSERT_EQ(firmware.Install(&image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded), EFI_SUCCESS);
  EXPECT_EQ(LoadSetupData(firmware.image()), EFI_UNSUPPORTED);
  firmware.Uninstall(image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded);
}

}  // namespace
}  // namespace engine::test
