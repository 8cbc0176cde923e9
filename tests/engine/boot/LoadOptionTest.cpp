#include "engine/boot/LoadOption.h"

#include <gtest/gtest.h>

#include "tests/engine/boot/LoadOptionBytes.h"

namespace {

using namespace boot_test;

TEST(ParseLoadOption, SplitsDescriptionPathsAndOptionalData) {
  auto paths = FilePath();
  auto second = FilePath(u"\\b");
  paths.insert(paths.end(), second.begin(), second.end());  // two paths in one list
  auto bytes = LoadOption(LOAD_OPTION_ACTIVE, u"Disk", paths, {0xAA, 0xBB});
  auto view = ParseLoadOption(bytes);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->attributes, LOAD_OPTION_ACTIVE);
  EXPECT_EQ(view->description.size(), 8u);
  EXPECT_EQ(view->filePathList.size(), paths.size());
  ASSERT_EQ(view->optionalData.size(), 2u);
  EXPECT_EQ(view->optionalData[1], 0xBB);
}

TEST(ParseLoadOption, RefusesWhatDoesNotFitTheVariable) {
  auto good = LoadOption(LOAD_OPTION_ACTIVE, u"Disk", FilePath());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
  auto longerList = good;
  longerList[4] = uint8_t(good[4] + 4);  // FilePathListLength past the end
  auto zeroNode = good;
  zeroNode[6 + 10 + 2] = 0;  // the file node's length
  zeroNode[6 + 10 + 3] = 0;
  auto noEnd = LoadOption(1, u"D", {});
  boot_test::AppendNode(noEnd, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, {0, 0});
  noEnd[4] = 6;
  const Case cases[] = {
      {"shorter than the header", cut(5)},
      {"description without terminator", cut(6 + 6)},
      {"path list longer than the variable", longerList},
      {"node of length 0", zeroNode},
      {"path list without end node", noEnd},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseLoadOption(c.bytes)) << c.what;
}

TEST(PathStartsWith, MasksTheHighBitOfTheType) {
  std::vector<uint8_t> path;
  AppendNode(path, BBS_DEVICE_PATH | 0x80, BBS_BBS_DP, {2, 0, 0, 0});
  AppendEnd(path);
  EXPECT_TRUE(PathStartsWith(path, BBS_DEVICE_PATH, BBS_BBS_DP));
  EXPECT_FALSE(PathStartsWith(FilePath(), BBS_DEVICE_PATH, BBS_BBS_DP));
  EXPECT_FALSE(PathStartsWith({}, BBS_DEVICE_PATH, BBS_BBS_DP));
}

}  // namespace
