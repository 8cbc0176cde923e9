// The driver entry: what a started engine leaves installed, and that a failed one leaves nothing.
#include "engine/entry/SetupEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataLayout.h"
#include "engine/setupdata/SetupDataSection.h"
#include "engine/support/HiiString.h"
#include "forms/browser/FormBrowser.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeHii.h"

namespace {

constexpr EFI_GUID kListGuid = {
    0x1E9538C9, 0x2932, 0x492A, {0xB0, 0xAB, 0x53, 0xE2, 0xC6, 0x5E, 0xDF, 0xCF}};

constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The HII font service is only located by the entry; an empty interface stands for it.
struct FontStandIn {
  void* slots[4] = {};
};

class EngineEntry : public testing::Test {
 protected:
  ~EngineEntry() override {
    forms::gVariableCache->Release();
    engine::ReleaseSetupData();
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeFirmwareVolume volume{firmware};
  FontStandIn font;
  std::vector<uint8_t> strings = fake::PackageList(
      kListGuid,
      {fake::StringPackage("en-US", {u"English"}), fake::StringPackage("fr-FR", {u"Français"})});

  void InstallFont() {
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_HII_FONT_PROTOCOL_GUID, &font);
  }
  // The image loader installs the package list found in the image's resources.
  void GiveImageItsStrings() {
    EFI_HANDLE image = firmware.image();
    firmware.Install(&image, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, strings.data());
  }
  // The driver's file as the board's volume holds it, with the section the build made.
  void DispatchFrom(const char* setupData) {
    std::vector<fake::FakeSection> sections;
    if (setupData != nullptr)
      sections.push_back(
          fake::SubtypeGuidSection(engine::kSetupDataSectionGuid, ReadFile(setupData)));
    volume.AddFile(kDriverFile, std::move(sections));
    volume.LoadImageFrom(kDriverFile);
  }
  EFI_STATUS Enter() { return InitializeSetupEngine(firmware.image(), firmware.system()); }
  void ExpectNothingLeft() {
    EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 0u);
    EXPECT_EQ(firmware.InstalledCount(TEXT_SCREEN_INFO_PROTOCOL_GUID), 0u);
    EXPECT_EQ(hii.PackageListCount(), 0u);
    EXPECT_EQ(EngineHiiHandle(), nullptr);
    EXPECT_FALSE(engine::LoadedSetupData());
    EXPECT_FALSE(forms::gVariableCache->exists());
  }
};

TEST_F(EngineEntry, StartedEngineHasItsInterfacesOnOneHandleAndItsStrings) {
  DispatchFrom(LUMO_BOARD_SETUP_DATA);
  InstallFont();
  GiveImageItsStrings();
  ASSERT_EQ(Enter(), EFI_SUCCESS);

  auto postScreen = firmware.HandlesWith(POST_SCREEN_PROTOCOL_GUID);
  auto textScreen = firmware.HandlesWith(TEXT_SCREEN_INFO_PROTOCOL_GUID);
  ASSERT_EQ(postScreen.size(), 1u);
  ASSERT_EQ(textScreen.size(), 1u);
  EXPECT_EQ(postScreen[0], textScreen[0]);
  // The fake's own browser was there first; only the engine's is left, beside the others.
  auto browsers = firmware.HandlesWith(EFI_FORM_BROWSER2_PROTOCOL_GUID);
  ASSERT_EQ(browsers.size(), 1u);
  EXPECT_EQ(browsers[0], postScreen[0]);
  EXPECT_EQ(firmware.Find(browsers[0], EFI_FORM_BROWSER2_PROTOCOL_GUID),
            &forms::EngineFormBrowser());
  auto* info = static_cast<TEXT_SCREEN_INFO_PROTOCOL*>(
      firmware.Find(textScreen[0], TEXT_SCREEN_INFO_PROTOCOL_GUID));
  EXPECT_EQ(info->Rows, 31u);
  EXPECT_EQ(info->Columns, 100u);
  auto* post =
      static_cast<POST_SCREEN_PROTOCOL*>(firmware.Find(postScreen[0], POST_SCREEN_PROTOCOL_GUID));
  EXPECT_EQ(post->GetPostPhase(), POST_PHASE_NOT_STARTED);

  ASSERT_NE(EngineHiiHandle(), nullptr);
  EXPECT_EQ(hii.StringAt(EngineHiiHandle(), "fr-FR", 1), u"Français");

  // Pages without a title of their own show the setup title and the version line.
  ASSERT_NE(engine::gSetupDataTables.screenStrings, nullptr);
  EXPECT_EQ(+engine::gSetupDataTables.screenStrings->defaultTitle, 3);
  EXPECT_EQ(+engine::gSetupDataTables.screenStrings->defaultSecondLine, 4);
}

TEST_F(EngineEntry, StartedEngineHoldsTheStoredSetupVariablesInItsCache) {
  constexpr EFI_GUID kSetupVendor = {
      0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
  firmware.SetVariable(u"Setup", kSetupVendor, std::vector<uint8_t>(455, 0x3C));
  DispatchFrom(LUMO_BOARD_SETUP_DATA);
  InstallFont();
  ASSERT_EQ(Enter(), EFI_SUCCESS);

  ASSERT_TRUE(forms::gVariableCache->exists());
  uint8_t value[2] = {};
  ASSERT_EQ(forms::GetVariableValue(16, 453, 2, value, false), EFI_SUCCESS);
  EXPECT_EQ(value[0], 0x3C);
  EXPECT_EQ(value[1], 0x3C);
}

TEST_F(EngineEntry, AnImageWithoutStringsStillStarts) {
  DispatchFrom(LUMO_BOARD_SETUP_DATA);
  InstallFont();
  ASSERT_EQ(Enter(), EFI_SUCCESS);
  EXPECT_EQ(EngineHiiHandle(), nullptr);
  EXPECT_EQ(HiiGetString(OwnHiiHandle(), 1, nullptr), nullptr);
  EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 1u);
}

TEST_F(EngineEntry, AFailedEntryLeavesNoInterfaceAndNoStringPackage) {
  DispatchFrom(LUMO_BOARD_SETUP_DATA);
  GiveImageItsStrings();  // no HII font service: the entry fails after registering its strings
  EXPECT_TRUE(EFI_ERROR(Enter()));
  ExpectNothingLeft();
}

TEST_F(EngineEntry, AMissingOrCorruptSetupDataSectionFailsTheEntry) {
  for (const char* section : {static_cast<const char*>(nullptr), LUMO_BOARD_BAD_SETUP_DATA}) {
    SCOPED_TRACE(section == nullptr ? "missing" : "corrupt");
    fake::FakeFirmware firmware;
    fake::FakeHii hii(firmware);
    fake::FakeFirmwareVolume volume(firmware);
    std::vector<fake::FakeSection> sections;
    if (section != nullptr)
      sections.push_back(
          fake::SubtypeGuidSection(engine::kSetupDataSectionGuid, ReadFile(section)));
    volume.AddFile(kDriverFile, std::move(sections));
    volume.LoadImageFrom(kDriverFile);
    EFI_HANDLE fontHandle = nullptr;
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    EFI_HANDLE image = firmware.image();
    firmware.Install(&image, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, strings.data());

    EXPECT_TRUE(EFI_ERROR(InitializeSetupEngine(firmware.image(), firmware.system())));
    EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 0u);
    EXPECT_EQ(firmware.InstalledCount(TEXT_SCREEN_INFO_PROTOCOL_GUID), 0u);
    EXPECT_EQ(hii.PackageListCount(), 0u);
    EXPECT_FALSE(engine::LoadedSetupData());
    EXPECT_FALSE(forms::gVariableCache->exists());
  }
}

TEST_F(EngineEntry, AnInterfaceThatCannotBeInstalledDoesNotFailTheEntry) {
  DispatchFrom(LUMO_BOARD_SETUP_DATA);
  InstallFont();
  firmware.FailNextInstall(POST_SCREEN_PROTOCOL_GUID, EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(Enter(), EFI_SUCCESS);  // install failures of the interfaces are not fatal
  EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 0u);
}

}  // namespace
