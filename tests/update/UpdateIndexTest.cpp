#include <gtest/gtest.h>

#include <string>

#include "tests/firmware/FakeFirmware.h"
#include "update/index/UpdateIndex.h"

namespace {

using update::IndexEntry;

std::string Entry(std::string_view version, std::string_view date, std::string_view path,
                  std::string_view end = "\r\n") {
  return "<version>" + std::string(version) + std::string(end) + "<release-date>" +
         std::string(date) + std::string(end) + "<path>" + std::string(path) + std::string(end);
}

TEST(UpdateIndex, ReadsEachEntrysFields) {
  std::string text =
      "<index>\r\n" + Entry("\t4021</version>", " 20/04/2018", "/pub/mb/idx/TAMSO-K17VQ-E.zip");
  auto entries = update::ParseUpdateIndex(text);  // the entries point into the text
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].version, 4021u);
  EXPECT_EQ(entries[0].day, 20);
  EXPECT_EQ(entries[0].month, 4);
  EXPECT_EQ(entries[0].year, 18);
  EXPECT_EQ(entries[0].directory, "/pub/mb/idx");
  EXPECT_EQ(entries[0].name, "TAMSO-K17VQ-E.zip");
}

TEST(UpdateIndex, PathsAndLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    std::string directory;
    std::string name;
  };
  const Case cases[] = {
      {"backslashes split at the last one", Entry("1", "1/1/2020", "\\a\\b\\c.zip"), "\\a\\b",
       "c.zip"},
      {"a line ending in LF alone keeps its last character",
       Entry("1", "1/1/2020", "/a/c.zip", "\n"), "/a", "c.zip"},
      {"the last line without LF", "<version>1\r\n<release-date>1/1/2020\r\n<path>/d/e.zip", "/d",
       "e.zip"},
      {"a file in the root", Entry("1", "1/1/2020", "/f.zip"), "", "f.zip"},
  };
  for (const Case& c : cases) {
    auto entries = update::ParseUpdateIndex(c.text);
    ASSERT_EQ(entries.size(), 1u) << c.what;
    EXPECT_EQ(entries[0].directory, c.directory) << c.what;
    EXPECT_EQ(entries[0].name, c.name) << c.what;
  }
}

TEST(UpdateIndex, IncompleteAndFailedEntries) {
  // A path without a separator or a file name is skipped; the others stay.
  std::string text = Entry("4021", "1/1/2020", "nofolder.zip") + Entry("4022", "1/1/2020", "/a/") +
                     Entry("4023", "1/1/2020", "/a/b.zip") + "<version>4099\r\n";
  auto entries = update::ParseUpdateIndex(text);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].version, 4023u);
  EXPECT_TRUE(update::ParseUpdateIndex("").empty());
  EXPECT_TRUE(update::ParseUpdateIndex("<version>1\r\n<path>/a/b\r\n").empty());

  std::string many;
  for (int i = 0; i < 25; ++i) many += Entry(std::to_string(4000 + i), "1/1/2020", "/a/b.zip");
  EXPECT_EQ(update::ParseUpdateIndex(many).size(), 20u);
}

TEST(UpdateIndex, TheNewestVersionComesWithItsOwnPath) {
  std::string text = Entry("4021", "1/1/2020", "/a/4021.zip") +
                     Entry("4024", "1/1/2020", "/a/4024.zip") +
                     Entry("4011", "1/1/2020", "/a/4011.zip");
  fake::FakeFirmware fw;
  update::IDEX_DATA* entries = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(update::AnalyzeIdx({reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                               &entries, &count),
            EFI_SUCCESS);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(entries[0].Version, 4024u);
  EXPECT_EQ(std::u16string(entries[0].Name), u"4024.zip");
  EXPECT_EQ(std::u16string(entries[0].ROMPath), u"/a");
  EXPECT_EQ(std::u16string(entries[2].Name), u"4011.zip");
  EXPECT_EQ(entries[0].Module_name, nullptr);
  update::FreeIdx(entries);

  // Nothing newer than the base version: no path is offered.
  std::string old = Entry("300", "1/1/2020", "/a/old.zip");
  ASSERT_EQ(update::AnalyzeIdx({reinterpret_cast<const uint8_t*>(old.data()), old.size()}, &entries,
                               &count),
            EFI_SUCCESS);
  EXPECT_EQ(entries[0].Version, update::kIndexBaseVersion);
  EXPECT_EQ(entries[0].Name, nullptr);
  update::FreeIdx(entries);
  EXPECT_EQ(fw.LivePoolAllocations(), 0u);

  fw.FailPoolAfter(2);
  EXPECT_EQ(update::AnalyzeIdx({reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                               &entries, &count),
            EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(fw.LivePoolAllocations(), 0u);
}

}  // namespace
