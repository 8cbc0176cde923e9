/*
 * Checks that a file's contents are replaced wholly or not at all, on a fake USB stick. The new
 * bytes go to a temporary file beside the target, so a failed write leaves the older file as it
 * was. Counts of files and open handles show that nothing stays behind.
 */
#include "features/files/FileReplace.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware/FakeFileSystem.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;
using features::FileWrite;

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stick_.AddFile(u"keep.txt", Bytes(100, 0x11));
    // The stick is a member and so exists already when the volumes are listed; the paths below
    // reach it as fs0.
    ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);
  }
  void TearDown() override { screens::FreeUsbVolumes(); }
  FileWrite Write(const char16_t* path, const Bytes& bytes) {
    return features::ReplaceFileContents(screens::Volumes(), path, bytes);
  }
  fake::FakeFirmware fw_;
  fake::FakeVolume stick_{fw_, u"STICK"};
};

TEST_F(FileReplaceTest, AShorterFileReplacesALongerOneWholly) {
  stick_.AddFile(u"dir\\a.CMO", Bytes(5000, 0xAA));
  EXPECT_EQ(Write(u"fs0:\\dir\\a.CMO", Bytes(10, 0x55)), FileWrite::Written);
  EXPECT_EQ(stick_.files().at(u"dir\\a.CMO"), Bytes(10, 0x55));
  EXPECT_EQ(stick_.files().size(), 2u);  // no temporary left beside it
  EXPECT_EQ(stick_.OpenFiles(), 0u);
}

TEST_F(FileReplaceTest, AFullDriveKeepsTheOlderFileAndLeavesNoPartialOne) {
  stick_.AddFile(u"a.CMO", Bytes(50, 0xAA));
  // The two files take 150 bytes, which leaves 250 of the 400, too few for 300 more.
  stick_.SetCapacity(400);
  EXPECT_EQ(Write(u"fs0:\\a.CMO", Bytes(300, 0x55)), FileWrite::NotWritten);
  EXPECT_EQ(Write(u"fs0:\\new.BMP", Bytes(300, 0x55)), FileWrite::NotWritten);
  EXPECT_EQ(stick_.files().size(), 2u);
  EXPECT_EQ(stick_.files().at(u"a.CMO"), Bytes(50, 0xAA));
  EXPECT_EQ(stick_.files().at(u"keep.txt"), Bytes(100, 0x11));
  EXPECT_EQ(stick_.OpenFiles(), 0u);
}

TEST_F(FileReplaceTest, AWriteProtectedDriveChangesNothing) {
  stick_.SetWriteProtected(true);
  EXPECT_EQ(Write(u"fs0:\\keep.txt", Bytes(3, 1)), FileWrite::NotWritten);
  EXPECT_EQ(stick_.files().at(u"keep.txt"), Bytes(100, 0x11));
  EXPECT_EQ(stick_.files().size(), 1u);
}

TEST_F(FileReplaceTest, AnUnknownVolumeIsNotCreated) {
  // No volume answers to fs7, which is told apart from a drive that refuses the bytes.
  EXPECT_EQ(Write(u"fs7:\\a.CMO", Bytes(3, 1)), FileWrite::NotCreated);
  EXPECT_EQ(stick_.files().size(), 1u);
}

TEST_F(FileReplaceTest, AnEarlierLeftoverTemporaryDoesNotLeakItsTail) {
  // Writing 4 bytes over this leftover without emptying it first would carry 896 old bytes into
  // the new file.
  stick_.AddFile(u"a.txt.new", Bytes(900, 0xEE));
  EXPECT_EQ(Write(u"fs0:\\a.txt", Bytes(4, 0x42)), FileWrite::Written);
  EXPECT_EQ(stick_.files().at(u"a.txt"), Bytes(4, 0x42));
  EXPECT_EQ(stick_.files().count(u"a.txt.new"), 0u);
}

}  // namespace
