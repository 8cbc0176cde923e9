#include "engine/boot/BootLaunch.h"

#include <gtest/gtest.h>

#include <map>

#include "driver/BootFlowTable.h"
#include "engine/boot/BootOptions.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/post/PostToBoot.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LoadedImage.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeCollation.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using namespace boot_test;

// Images that LoadImage finds by their whole device path, and what each returns when started.
struct FakeImages {
  std::map<std::vector<uint8_t>, EFI_STATUS> files;
  std::vector<std::vector<uint8_t>> loaded;
  std::vector<std::vector<uint8_t>> started;
  std::vector<std::vector<uint8_t>> bootCurrentAtStart;
  std::map<EFI_HANDLE, std::vector<uint8_t>> images;
  std::vector<std::unique_ptr<EFI_LOADED_IMAGE_PROTOCOL>> loadedImages;
};
FakeImages* gImages = nullptr;

std::vector<uint8_t> PathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  auto* bytes = reinterpret_cast<const uint8_t*>(path);
  size_t size = 0;
  while (true) {
    uint16_t length = bytes[size + 2] | bytes[size + 3] << 8;
    size += length;
    if ((bytes[size - length] & 0x7F) == 0x7F && bytes[size - length + 1] == 0xFF) break;
  }
  return {bytes, bytes + size};
}

EFI_STATUS EFIAPI LoadImage(BOOLEAN, EFI_HANDLE, EFI_DEVICE_PATH_PROTOCOL* path, void*, UINTN,
                            EFI_HANDLE* image) {
  auto bytes = PathBytes(path);
  gImages->loaded.push_back(bytes);
  if (!gImages->files.contains(bytes)) return EFI_NOT_FOUND;
  auto& firmware = fake::FakeFirmware::Current();
  *image = firmware.NewHandle();
  gImages->loadedImages.push_back(std::make_unique<EFI_LOADED_IMAGE_PROTOCOL>());
  firmware.Install(image, EFI_LOADED_IMAGE_PROTOCOL_GUID, gImages->loadedImages.back().get());
  gImages->images[*image] = bytes;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StartImage(EFI_HANDLE image, UINTN*, char16_t**) {
  auto& bytes = gImages->images[image];
  gImages->started.push_back(bytes);
  const fake::Variable* current =
      fake::FakeFirmware::Current().GetVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID);
  gImages->bootCurrentAtStart.push_back(current ? current->data : std::vector<uint8_t>{});
  return gImages->files[bytes];
}

EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE) { return EFI_SUCCESS; }

class BootLaunchTest : public ::testing::Test {
 protected:
  BootLaunchTest() {
    gImages = &images;
    firmware.system()->BootServices->LoadImage = LoadImage;
    firmware.system()->BootServices->StartImage = StartImage;
    firmware.system()->BootServices->UnloadImage = UnloadImage;
    fake::InstallUnicodeCollation();
    gBootFlowRequest = 0;
    gPostPhase = POST_PHASE_HOT_KEY_WAIT;
  }
  ~BootLaunchTest() override { gImages = nullptr; }

  // A disk with a file system: its device path is one hardware node.
  std::vector<uint8_t> AddFileSystem(uint8_t id) {
    std::vector<uint8_t> path;
    AppendNode(path, HARDWARE_DEVICE_PATH, 1, {id, 0});
    AppendEnd(path);
    devicePaths.push_back(std::make_unique<std::vector<uint8_t>>(path));
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePaths.back()->data());
    firmware.Install(&handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &fileSystemStandIn);
    return path;
  }
  static std::vector<uint8_t> FileOn(const std::vector<uint8_t>& device,
                                     const std::u16string& file) {
    std::vector<uint8_t> path(device.begin(), device.end() - 4);
    auto node = FilePath(file);
    path.insert(path.end(), node.begin(), node.end());
    return path;
  }
  void AddBootOption(const std::u16string& name, const std::vector<uint8_t>& path) {
    firmware.SetVariable(name, EFI_GLOBAL_VARIABLE_GUID, LoadOption(1, name, path, {7, 7}));
  }

  fake::FakeFirmware firmware;
  FakeImages images;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> devicePaths;
  int fileSystemStandIn = 0;
};

TEST_F(BootLaunchTest, BootCurrentHoldsTheNumberWhileTheOptionRuns) {
  auto disk = AddFileSystem(1);
  auto loader = FileOn(disk, u"\\os.efi");
  images.files[loader] = EFI_SUCCESS;
  AddBootOption(u"Boot0005", loader);
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(BootOptionByNumber(5, nullptr, 0), EFI_SUCCESS);
  ASSERT_EQ(images.started.size(), 1u);
  EXPECT_EQ(images.bootCurrentAtStart[0], U16Bytes({5}));
  EXPECT_EQ(firmware.GetVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID), nullptr);
  EXPECT_EQ(images.loadedImages[0]->LoadOptionsSize, 2u);  // the option's optional data
  EXPECT_EQ(gPostPhase, POST_PHASE_HOT_KEY_WAIT);
  EXPECT_EQ(BootOptionByNumber(6, nullptr, 0), EFI_NOT_FOUND);
}

TEST_F(BootLaunchTest, AMissingFileFallsBackToTheRemovableMediaLoaderOfItsDisk) {
  auto disk = AddFileSystem(1);
  auto fallback = FileOn(disk, u"\\EFI\\BOOT\\BOOTX64.EFI");
  images.files[fallback] = EFI_LOAD_ERROR;  // it returns an error: the caller moves on
  auto missing = FileOn(disk, u"\\gone.efi");
  EXPECT_EQ(
      LaunchBootOption(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(missing.data()), nullptr, 0, 1),
      EFI_LOAD_ERROR);
  EXPECT_EQ(images.started, (std::vector<std::vector<uint8_t>>{fallback}));
}

TEST_F(BootLaunchTest, AnImageThatDoesNotLoadIsLoadedAgainOnceItsControllerIsRepaired) {
  auto disk = AddFileSystem(1);
  auto loader = FileOn(disk, u"\\os.efi");
  static std::vector<uint8_t>* repairable = nullptr;
  static int repairs = 0;
  repairable = &loader;
  repairs = 0;
  // The controller's driver repairs it: the image then loads.
  gRepairBootController = [](const EFI_DEVICE_PATH_PROTOCOL*) {
    ++repairs;
    if (repairable == nullptr) return EFI_UNSUPPORTED;
    gImages->files[*repairable] = EFI_SUCCESS;
    return EFI_SUCCESS;
  };
  auto* path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(loader.data());
  EXPECT_EQ(LaunchBootOption(path, nullptr, 0, 1), EFI_SUCCESS);
  EXPECT_EQ(repairs, 1);
  EXPECT_EQ(images.started, (std::vector<std::vector<uint8_t>>{loader}));

  // A repair that does not help goes on to the removable-media loader.
  repairable = nullptr;
  auto missing = FileOn(disk, u"\\gone.efi");
  auto fallback = FileOn(disk, u"\\EFI\\BOOT\\BOOTX64.EFI");
  images.files[fallback] = EFI_SUCCESS;
  EXPECT_EQ(
      LaunchBootOption(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(missing.data()), nullptr, 0, 1),
      EFI_SUCCESS);
  EXPECT_EQ(repairs, 2);
  EXPECT_EQ(images.started.back(), fallback);
  gRepairBootController = nullptr;
}

TEST_F(BootLaunchTest, NothingToLoadIsNotFoundAndStartsNothing) {
  std::vector<uint8_t> nowhere;
  AppendNode(nowhere, HARDWARE_DEVICE_PATH, 1, {9, 0});
  AppendEnd(nowhere);
  EXPECT_EQ(
      LaunchBootOption(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(nowhere.data()), nullptr, 0, 1),
      EFI_NOT_FOUND);
  // A short-form hard-drive path whose partition no disk has.
  std::vector<uint8_t> shortForm;
  AppendNode(shortForm, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, std::vector<uint8_t>(38, 0x11));
  AppendEnd(shortForm);
  EXPECT_EQ(LaunchBootOption(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(shortForm.data()), nullptr,
                             0, 1),
            EFI_NOT_FOUND);
  EXPECT_TRUE(images.started.empty());
}

TEST_F(BootLaunchTest, FilePathTriesEachFileSystemUntilOneStarts) {
  auto first = AddFileSystem(1);
  auto second = AddFileSystem(2);
  images.files[FileOn(second, u"\\EFI\\BOOT\\BOOTX64.EFI")] = EFI_SUCCESS;
  EXPECT_EQ(BootFilePath(u"\\EFI\\BOOT\\BOOTX64.EFI"), EFI_SUCCESS);
  EXPECT_EQ(images.started.size(), 1u);
  EXPECT_EQ(images.loaded.front(), FileOn(first, u"\\EFI\\BOOT\\BOOTX64.EFI"));
}

TEST_F(BootLaunchTest, BootOnceWithoutTheHandOffIsUnsupportedAndStaysBooting) {
  auto disk = AddFileSystem(1);
  gBootFlowRequest = 7;
  EXPECT_EQ(
      LaunchBootOption(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(disk.data()), nullptr, 0, 1),
      EFI_UNSUPPORTED);
  EXPECT_EQ(gPostPhase, POST_PHASE_BOOTING);
  gBootFlowRequest = 0;
}

TEST_F(BootLaunchTest, BootNowPastTheLastEntryLaunchesNothing) {
  auto disk = AddFileSystem(1);
  AddBootOption(u"Boot0001", FileOn(disk, u"\\a.efi"));
  AddBootOption(u"Boot0002", FileOn(disk, u"\\b.efi"));
  images.files[FileOn(disk, u"\\b.efi")] = EFI_SUCCESS;
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(BootNowEntry(2, 0), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(images.loaded.empty());
  EXPECT_EQ(BootNowEntry(1, 0), EFI_SUCCESS);
  EXPECT_EQ(images.bootCurrentAtStart, (std::vector<std::vector<uint8_t>>{U16Bytes({2})}));
}

TEST_F(BootLaunchTest, ABootOncePowerOnEndsAfterItsFirstAttemptAndClearsBootFlow) {
  auto disk = AddFileSystem(1);
  AddBootOption(u"Boot0001", FileOn(disk, u"\\a.efi"));
  AddBootOption(u"Boot0002", FileOn(disk, u"\\b.efi"));
  firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({2, 1}));
  InstallBootFlowTable(BuildTimeBootFlowTable());
  WriteBootFlowVariable(BOOT_FLOW_BOOT_ONCE);
  EXPECT_EQ(RunPostToBoot(), EFI_UNSUPPORTED);
  // The platform was handed the first entry only (and has no hand-off here): nothing loaded.
  EXPECT_TRUE(images.loaded.empty());
  EXPECT_EQ(ReadBootFlowVariable(), static_cast<uint32_t>(BOOT_FLOW_NORMAL));
  EXPECT_EQ(gBootFlowRequest, 0u);
  EXPECT_EQ(firmware.GetVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID), nullptr);
}

}  // namespace
