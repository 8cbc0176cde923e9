#include "screens/update/FileBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/FakeFileSystem.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using screens::CHOSEN_ENTRY;

class FileBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stick_.AddFile(u"cfg\\a.cmo", std::vector<uint8_t>(495, 1));
    stick_.AddFile(u"cfg\\notes.txt", std::vector<uint8_t>(3, 1));
    stick_.AddFile(u"cfg\\sub\\b.cmo", std::vector<uint8_t>(3, 1));
    ASSERT_EQ(screens::EnumerateUsbVolumes(), EFI_SUCCESS);
    SetFolder(u"fs0:\\cfg\\");
  }
  void TearDown() override { screens::FreeUsbVolumes(); }

  void SetFolder(std::u16string_view text) {
    folder_.fill(u'\0');
    std::copy(text.begin(), text.end(), folder_.begin());
  }
  CHOSEN_ENTRY Choose(size_t index) {
    return screens::ChooseListedEntry(screens::Volumes(), folder_.data(), u".cmo", u".CMO", index,
                                      path_);
  }
  std::u16string Folder() const { return folder_.data(); }

  fake::FakeFirmware fw_;
  fake::FakeVolume stick_{fw_, u"STICK"};
  std::array<char16_t, screens::kFolderCapacity> folder_{};
  std::array<char16_t, screens::kFolderCapacity> path_{};
};

// The listing of fs0:\cfg\ is "..", "a.cmo", "sub": the text file is left out.
TEST_F(FileBrowserTest, RowsShowFoldersAsDirAndFilesWithTheirSize) {
  auto listing = screens::ListDirectory(screens::Volumes(), folder_.data(), u".cmo", u".CMO");
  ASSERT_NE(listing, nullptr);
  const std::vector<std::u16string> rows = screens::FileListRows(*listing);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0].find(u"<DIR>"), std::u16string::npos);
  EXPECT_TRUE(rows[0].ends_with(u".."));
  EXPECT_NE(rows[1].find(u"495"), std::u16string::npos);
  EXPECT_TRUE(rows[1].ends_with(u"a.cmo"));
  EXPECT_NE(rows[2].find(u"<DIR>"), std::u16string::npos);
}

TEST_F(FileBrowserTest, AFileGivesItsPathAndAFolderIsEntered) {
  EXPECT_EQ(Choose(1), CHOSEN_ENTRY::FILE);
  EXPECT_EQ(std::u16string(path_.data()), u"fs0:\\cfg\\a.cmo");
  EXPECT_EQ(Folder(), u"fs0:\\cfg\\");

  EXPECT_EQ(Choose(2), CHOSEN_ENTRY::FOLDER);
  EXPECT_EQ(Folder(), u"fs0:\\cfg\\sub\\");
  EXPECT_EQ(Choose(0), CHOSEN_ENTRY::FOLDER);  // ".." goes back up
  EXPECT_EQ(Folder(), u"fs0:\\cfg\\");
}

TEST_F(FileBrowserTest, AnEntryThatIsNoLongerListedOrAPathThatDoesNotFitChangesNothing) {
  EXPECT_EQ(Choose(3), CHOSEN_ENTRY::NONE);
  EXPECT_EQ(Folder(), u"fs0:\\cfg\\");

  // A folder whose path fills the buffer but for a few characters: "sub\" does not fit behind it.
  const std::u16string deep(336, u'x');
  stick_.AddFile(u"cfg\\" + deep + u"\\sub\\b.cmo", std::vector<uint8_t>(3, 1));
  SetFolder(u"fs0:\\cfg\\" + deep + u"\\");
  const std::u16string before = Folder();
  EXPECT_EQ(Choose(1), CHOSEN_ENTRY::NONE);
  EXPECT_EQ(Folder(), before);
  EXPECT_EQ(Choose(0), CHOSEN_ENTRY::FOLDER);  // the folder itself was listed
  EXPECT_EQ(Folder(), u"fs0:\\cfg\\");
}

}  // namespace
