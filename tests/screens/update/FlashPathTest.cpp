#include <gtest/gtest.h>

#include <array>
#include <string>

#include "screens/update/FlashUtility.h"

namespace {

using screens::EnterFolder;
using screens::JoinFilePath;
using screens::kFolderCapacity;

std::array<char16_t, kFolderCapacity> Folder(const std::u16string& text) {
  std::array<char16_t, kFolderCapacity> folder{};
  for (size_t i = 0; i < text.size(); ++i) folder[i] = text[i];
  return folder;
}

TEST(FlashFolder, ParentAndChildFolders) {
  struct Case {
    std::u16string folder;
    std::u16string name;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"fs0:\\A\\B\\", u"..", u"fs0:\\A\\"},
      {u"fs0:\\A\\B\\", u"C", u"fs0:\\A\\B\\C\\"},
      {u"fs0:\\A\\", u"..", u"fs0:\\"},
      {u"fs0:\\", u"..", u"fs0:\\"},  // a volume's root has no parent
      {u"fs1:\\", u"EFI", u"fs1:\\EFI\\"},
  };
  for (const Case& c : cases) {
    auto folder = Folder(c.folder);
    EXPECT_TRUE(EnterFolder(folder.data(), c.name.c_str()));
    EXPECT_EQ(std::u16string(folder.data()), c.expected)
        << std::string(c.name.begin(), c.name.end());
  }
}

TEST(FlashFolder, AFolderThatWouldOutgrowTheBufferIsRefusedAndTheFolderKept) {
  const std::u16string start = u"fs0:\\";
  const std::u16string name(kFolderCapacity - start.size() - 2, u'D');  // fits with "\" exactly
  auto folder = Folder(start);
  EXPECT_TRUE(EnterFolder(folder.data(), name.c_str()));
  EXPECT_EQ(std::u16string(folder.data()).size(), kFolderCapacity - 1);
  const std::u16string full(folder.data());
  EXPECT_FALSE(EnterFolder(folder.data(), u"E"));
  EXPECT_EQ(std::u16string(folder.data()), full);
  EXPECT_EQ(folder[kFolderCapacity - 1], u'\0');
}

TEST(FlashFolder, AFilePathIsBoundedToo) {
  std::array<char16_t, kFolderCapacity> path{};
  EXPECT_TRUE(JoinFilePath(path.data(), u"fs1:\\", u"LUMO-4012.CAP"));
  EXPECT_EQ(std::u16string(path.data()), u"fs1:\\LUMO-4012.CAP");
  const std::u16string longName(kFolderCapacity, u'x');
  path.fill(u'#');
  EXPECT_FALSE(JoinFilePath(path.data(), u"fs1:\\", longName.c_str()));
  EXPECT_FALSE(JoinFilePath(path.data(), u"fs1:\\", u""));
}

}  // namespace
