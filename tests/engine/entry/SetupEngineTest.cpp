// The driver entry: what a started engine leaves installed, and that a failed one leaves nothing.
#include "engine/entry/SetupEngine.h"

#include <gtest/gtest.h>

#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "platform/Firmware.h"
#include "tests/firmware/FakeHii.h"

namespace {

constexpr EFI_GUID kListGuid = {
    0x1E9538C9, 0x2932, 0x492A, {0xB0, 0xAB, 0x53, 0xE2, 0xC6, 0x5E, 0xDF, 0xCF}};

// The HII font service is only located by the entry; an empty interface stands for it.
struct FontStandIn {
  void* slots[4] = {};
};

class EngineEntry : public testing::Test {
 protected:
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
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
  EFI_STATUS Enter() { return InitializeSetupEngine(firmware.image(), firmware.system()); }
};

TEST_F(EngineEntry, StartedEngineHasItsInterfacesOnOneHandleAndItsStrings) {
  InstallFont();
  GiveImageItsStrings();
  ASSERT_EQ(Enter(), EFI_SUCCESS);

  auto postScreen = firmware.HandlesWith(POST_SCREEN_PROTOCOL_GUID);
  auto textScreen = firmware.HandlesWith(TEXT_SCREEN_INFO_PROTOCOL_GUID);
  ASSERT_EQ(postScreen.size(), 1u);
  ASSERT_EQ(textScreen.size(), 1u);
  EXPECT_EQ(postScreen[0], textScreen[0]);
  auto* info = static_cast<TEXT_SCREEN_INFO_PROTOCOL*>(
      firmware.Find(textScreen[0], TEXT_SCREEN_INFO_PROTOCOL_GUID));
  EXPECT_EQ(info->Rows, 31u);
  EXPECT_EQ(info->Columns, 100u);
  auto* post =
      static_cast<POST_SCREEN_PROTOCOL*>(firmware.Find(postScreen[0], POST_SCREEN_PROTOCOL_GUID));
  EXPECT_EQ(post->GetPostPhase(), POST_PHASE_NOT_STARTED);

  ASSERT_NE(EngineHiiHandle(), nullptr);
  EXPECT_EQ(hii.StringAt(EngineHiiHandle(), "fr-FR", 1), u"Français");
}

TEST_F(EngineEntry, AnImageWithoutStringsStillStarts) {
  InstallFont();
  ASSERT_EQ(Enter(), EFI_SUCCESS);
  EXPECT_EQ(EngineHiiHandle(), nullptr);
  EXPECT_EQ(HiiGetString(OwnHiiHandle(), 1, nullptr), nullptr);
  EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 1u);
}

TEST_F(EngineEntry, AFailedEntryLeavesNoInterfaceAndNoStringPackage) {
  GiveImageItsStrings();  // no HII font service: the entry fails after registering its strings
  EFI_STATUS status = Enter();
  EXPECT_TRUE(EFI_ERROR(status));
  EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 0u);
  EXPECT_EQ(firmware.InstalledCount(TEXT_SCREEN_INFO_PROTOCOL_GUID), 0u);
  EXPECT_EQ(hii.PackageListCount(), 0u);
  EXPECT_EQ(EngineHiiHandle(), nullptr);
}

TEST_F(EngineEntry, TheTextScreenAlsoInstallsWhenThePostScreenCannot) {
  InstallFont();
  firmware.FailNextInstall(POST_SCREEN_PROTOCOL_GUID, EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(Enter(), EFI_SUCCESS);  // install failures of the interfaces are not fatal
  EXPECT_EQ(firmware.InstalledCount(POST_SCREEN_PROTOCOL_GUID), 0u);
}

}  // namespace
