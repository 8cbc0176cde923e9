#include "engine/support/ColourCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourCodes, StripsBothFormsAndSequencesInARow) {
  struct Case {
    std::u16string_view text;
    std::u16string_view stripped;
  };
  const Case cases[] = {
      {u"A\x1b[1;33;mB", u"AB"},
      {u"A\\x1b[1;33;mB", u"AB"},
      {u"\x1b[31m\\x1b[0;32;mX\x1b[m", u"X"},
      {u"no codes", u"no codes"},
      {u"cut \x1b[1;3", u"cut \x1b[1;3"},  // no "m": not a sequence
      {u"\\x1b", u"\\x1b"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripColourCodes(c.text), c.stripped);
}

}  // namespace
