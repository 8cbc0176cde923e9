#include <gtest/gtest.h>

#include <string>

#include "screens/navigation/PageNavigation.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace {

using namespace forms;
using namespace forms::test;

std::u16string TitleOf(const SETUP_PAGE_RECORD& page) {
  std::u16string title = u"T";
  for (char c : std::to_string(page.title)) title += static_cast<char16_t>(c);
  return title;
}

class FormPathTest : public FormTablesTest {
 protected:
  void SetUp() override {
    // {title, parent}: the root, the page linking the tabs, a tab with two levels below it, a
    // page hanging from the root, and a page that names itself as its parent.
    const std::pair<uint16_t, uint16_t> pages[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2},
                                                   {4, 3}, {5, 0}, {6, 6}};
    for (auto [title, parent] : pages) {
      SETUP_PAGE_RECORD page = Page(0, static_cast<uint16_t>(10000 + title));
      page.title = title;
      page.parentPageId = parent;
      uint32_t index = 0;
      ASSERT_EQ(builder.AppendPage(page, {}, index), EFI_SUCCESS);
    }
    Install();
  }
};

TEST_F(FormPathTest, NamesThePagesFromTheTabDown) {
  EXPECT_EQ(screens::FormPathText(4, TitleOf), u"T2\\T3\\T4");
  EXPECT_EQ(screens::FormPathText(2, TitleOf), u"T2");
  EXPECT_EQ(screens::FormPathText(5, TitleOf), u"T5");
  EXPECT_EQ(screens::FormPathText(0, TitleOf), u"");
  EXPECT_EQ(screens::FormPathText(99, TitleOf), u"");
}

TEST_F(FormPathTest, APageThatIsItsOwnParentEndsThePath) {
  const std::u16string path = screens::FormPathText(6, TitleOf);
  EXPECT_LE(path.size(), PageCount() * 3);
  EXPECT_EQ(path.substr(0, 2), u"T6");
}

}  // namespace
