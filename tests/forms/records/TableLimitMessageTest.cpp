#include "forms/records/TableLimitMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/records/FormTablesFixture.h"

namespace forms::test {
namespace {

size_t Occurrences(const std::u16string& text, std::u16string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

using TableLimitTest = FormTablesTest;

TEST_F(TableLimitTest, EveryVariableFromTheThreeHundredthOnIsReportedAndKept) {
  uint32_t index = 0;
  for (int i = 0; i < 299; ++i)
    ASSERT_EQ(builder.AppendVariable(Variable(u"v"), index), EFI_SUCCESS);
  EXPECT_EQ(firmware.consoleText(), u"");
  ASSERT_EQ(builder.AppendVariable(Variable(u"v"), index), EFI_SUCCESS);
  EXPECT_EQ(firmware.consoleText(), u"Reached Dov Maximum supported variables\r\n");
  ASSERT_EQ(builder.AppendVariable(Variable(u"v"), index), EFI_SUCCESS);
  EXPECT_EQ(Occurrences(firmware.consoleText(), kVariableLimitText), 2u);
  EXPECT_EQ(index, 300u);
  EXPECT_EQ(builder.variableCount(), 301u);
}

TEST_F(TableLimitTest, APageOfSixtyFiveThousandFiveHundredThirtyFourControlsIsReportedAndKept) {
  uint32_t id = 0;
  ASSERT_EQ(builder.AppendPage(Page(1, 1), std::vector<uint32_t>(0xFFFD), id), EFI_SUCCESS);
  EXPECT_EQ(firmware.consoleText(), u"");
  ASSERT_EQ(builder.AppendPage(Page(1, 2), std::vector<uint32_t>(0xFFFE), id), EFI_SUCCESS);
  EXPECT_EQ(firmware.consoleText(), u"Reached Dov Maximum supported Controls\r\n");
  Install();
  ASSERT_NE(GetPage(1), nullptr);
  EXPECT_EQ(+GetPage(1)->controlCount, 0xFFFEu);
}

}  // namespace
}  // namespace forms::test
