/*
 * Saves and loads profiles through an in-memory volume and a scripted settings callback, then
 * checks the outcome, the stored bytes and the files left open. On a save the bytes go from
 * Settings through a pool buffer into a file on stick_; on a load they come back through Settings
 * into platform_.imported. Settings reaches its state through gPlatform, so SetUp must set that
 * pointer before a test calls anything. SetUp also enumerates the volumes, because the tests pass
 * screens::Volumes() to the functions under test.
 */
#include "features/profiles/OcProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Pool.h"
#include "tests/firmware/FakeFileSystem.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;
using features::OcLoad;
using features::OcSave;

// What the platform's export hands out and the last buffer its import was given.
struct Platform {
  INTN exportResult = OC_PROFILE_OK;
  INTN importResult = OC_PROFILE_OK;
  Bytes exported = Bytes(64, 0x5A);
  Bytes imported;
  int calls = 0;
};
// The callback has no context parameter, so the running fixture lends its Platform here between
// SetUp and TearDown.
Platform* gPlatform = nullptr;

// Counts the call before anything can fail, so that a test can prove the platform was not asked at
// all. An operation other than the export is handled as an import.
INTN EFIAPI Settings(UINTN operation, UINTN* size, void** buffer) {
  ++gPlatform->calls;
  if (operation == OC_PROFILE_EXPORT) {
    // A failing export returns before *buffer and *size are written, so the caller receives no
    // buffer.
    if (gPlatform->exportResult != OC_PROFILE_OK) return gPlatform->exportResult;
    // No pointer to this pool block is kept here, so freeing it falls to the caller.
    auto* out = static_cast<uint8_t*>(platform::AllocatePoolChecked(gPlatform->exported.size()));
    std::memcpy(out, gPlatform->exported.data(), gPlatform->exported.size());
    *buffer = out;
    *size = gPlatform->exported.size();
    return OC_PROFILE_OK;
  }
  const auto* in = static_cast<const uint8_t*>(*buffer);
  // Copies the bytes, so the comparison in a test does not depend on how long the caller keeps its
  // buffer.
  gPlatform->imported.assign(in, in + *size);
  return gPlatform->importResult;
}

class OcProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gPlatform = &platform_;
    // The fixture's members are built before SetUp runs, so the stick is already installed when
    // the volumes are enumerated.
    ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);
  }
  void TearDown() override {
    screens::FreeUsbVolumes();
    gPlatform = nullptr;
  }
  OcSave Save(std::u16string_view name, std::u16string* path = nullptr) {
    return features::SaveOcProfileFile(screens::Volumes(), u"fs0:\\oc\\", name, Settings, path);
  }
  Platform platform_;
  // The order of these two members matters: stick_ installs itself in fw_ when built and
  // uninstalls itself when destroyed, so fw_ must come first and go last.
  fake::FakeFirmware fw_;
  fake::FakeVolume stick_{fw_, u"STICK"};
};

TEST_F(OcProfileTest, ASavedProfileHoldsTheExportAndLoadsBack) {
  // The older file is far longer than the 64 exported bytes, so a tail left behind by the save
  // would show in the comparison.
  stick_.AddFile(u"oc\\a.CMO", Bytes(5000, 0xAA));
  std::u16string path;
  EXPECT_EQ(Save(u"a", &path), OcSave::Saved);
  EXPECT_EQ(path, u"fs0:\\oc\\a.CMO");
  EXPECT_EQ(stick_.files().at(u"oc\\a.CMO"), platform_.exported);

  EXPECT_EQ(features::LoadOcProfileFile(screens::Volumes(), path.c_str(), Settings),
            OcLoad::Loaded);
  EXPECT_EQ(platform_.imported, platform_.exported);
  EXPECT_EQ(stick_.OpenFiles(), 0u);
}

TEST_F(OcProfileTest, AFailedSaveKeepsTheOlderProfile) {
  stick_.AddFile(u"oc\\a.CMO", Bytes(50, 0xAA));
  platform_.exportResult = -7;
  EXPECT_EQ(Save(u"a"), OcSave::NotWritten);
  EXPECT_EQ(stick_.files().at(u"oc\\a.CMO"), Bytes(50, 0xAA));

  platform_.exportResult = OC_PROFILE_OK;
  platform_.exported = Bytes(400, 0x55);
  // The old 50 bytes leave room for 250, and even an empty volume of 300 could not hold the 400 of
  // the new export.
  stick_.SetCapacity(300);
  EXPECT_EQ(Save(u"a"), OcSave::NotWritten);
  EXPECT_EQ(stick_.files().at(u"oc\\a.CMO"), Bytes(50, 0xAA));
  // One file in total means that no partly written file stays behind under another name.
  EXPECT_EQ(stick_.files().size(), 1u);
}

TEST_F(OcProfileTest, NamesThatLeaveTheFolderOrDoNotFitAreRefusedBeforeTheExport) {
  // The last name has 21 characters and is refused for its length, the others for being empty or
  // for their separators.
  for (const std::u16string_view name :
       {u"", u"..\\a", u"a/b", u"\\boot", u"abcdefghijklmnopqrstu"}) {
    EXPECT_EQ(Save(name), OcSave::Refused) << std::string(name.begin(), name.end());
  }
  EXPECT_EQ(platform_.calls, 0);
  EXPECT_TRUE(stick_.files().empty());
  EXPECT_EQ(Save(u"..a"), OcSave::Saved);  // dots inside a name are only a name

  // The folder alone takes 5 + 340 + 1 = 346 characters, which leaves no room for the name and
  // suffix.
  const std::u16string deep = u"fs0:\\" + std::u16string(340, u'd') + u"\\";
  EXPECT_FALSE(features::OcProfilePath(deep, u"abc", features::kOcProfileSuffix));
  EXPECT_TRUE(features::OcProfilePath(u"fs0:\\", u"abc", features::kOcProfileSuffix));
}

TEST_F(OcProfileTest, TheImportsAnswersAreTellingOutcomes) {
  stick_.AddFile(u"p.CMO", Bytes(8, 1));
  const struct {
    INTN result;
    OcLoad load;
  } cases[] = {{OC_PROFILE_DAMAGED, OcLoad::Damaged},
               {OC_PROFILE_OTHER_PLATFORM, OcLoad::OtherPlatform},
               {OC_PROFILE_OTHER_CPU_FAMILY, OcLoad::OtherCpuFamily},
               {-9, OcLoad::Refused},
               {5, OcLoad::Refused}};
  for (const auto& c : cases) {
    platform_.importResult = c.result;
    EXPECT_EQ(features::LoadOcProfileFile(screens::Volumes(), u"fs0:\\p.CMO", Settings), c.load);
  }
  EXPECT_EQ(features::LoadOcProfileFile(screens::Volumes(), u"fs0:\\none.CMO", Settings),
            OcLoad::NotOpened);
  stick_.AddFile(u"empty.CMO", {});
  // An empty file does open, so its outcome differs from that of the missing file above.
  EXPECT_EQ(features::LoadOcProfileFile(screens::Volumes(), u"fs0:\\empty.CMO", Settings),
            OcLoad::NotRead);
  EXPECT_EQ(stick_.OpenFiles(), 0u);
}

TEST_F(OcProfileTest, TheSettingsListStartsWithTheMarkAndStampAndReplacesALongerList) {
  EFI_TIME time{};
  time.Year = 2018;
  time.Month = 4;
  time.Day = 2;
  time.Hour = 9;
  time.Minute = 5;
  time.Second = 7;
  const std::vector<std::u16string> lines = {u"CPU Ratio [Auto]", std::u16string(150, u'x')};
  const Bytes text = features::BuildOcSettingsText(time, lines);
  // The text is 24 units for the mark, stamp and line end, 18 for the first setting and 101 for
  // the second, whose 150 characters are cut to 99. That makes 143 units or 286 bytes.
  std::u16string expected = u"\xFEFF[2018/04/02 09:05:07]\r\nCPU Ratio [Auto]\r\n";
  expected += std::u16string(99, u'x') + u"\r\n";
  ASSERT_EQ(text.size(), expected.size() * 2);
  EXPECT_EQ(text[0], 0xFF);
  EXPECT_EQ(text[1], 0xFE);
  EXPECT_EQ(std::memcmp(text.data(), expected.data(), text.size()), 0);

  stick_.AddFile(u"oc\\a_setting.txt", Bytes(4000, 0x41));
  std::u16string path;
  EXPECT_EQ(features::SaveOcSettingsFile(screens::Volumes(), u"fs0:\\oc\\", u"a", text, &path),
            OcSave::Saved);
  EXPECT_EQ(path, u"fs0:\\oc\\a_setting.txt");
  EXPECT_EQ(stick_.files().at(u"oc\\a_setting.txt"), text);

  // The fake now refuses writes but would still delete or rename, so the old list must survive a
  // save that had the means to remove it.
  stick_.SetWriteProtected(true);
  EXPECT_NE(
      features::SaveOcSettingsFile(screens::Volumes(), u"fs0:\\oc\\", u"a", Bytes(4, 1), nullptr),
      OcSave::Saved);
  EXPECT_EQ(stick_.files().at(u"oc\\a_setting.txt"), text);
}

}  // namespace
