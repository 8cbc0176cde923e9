#include "screens/popups/PasswordCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens {
namespace {

TEST(PasswordCheckTest, ASetPasswordIsSeenInAnyByteOfTheEncodedStore) {
  std::vector<uint8_t> field(40, 0);
  EXPECT_FALSE(PasswordIsSet(field, true));
  EXPECT_FALSE(PasswordIsSet(field, false));
  // An encoded password may begin with a zero character.
  field[6] = 0x51;
  EXPECT_TRUE(PasswordIsSet(field, true));
  EXPECT_FALSE(PasswordIsSet(field, false));
  field[1] = 0x01;
  EXPECT_TRUE(PasswordIsSet(field, false));
}

TEST(PasswordCheckTest, TheEntriesDecide) {
  const PasswordRules open{false, 3, 20};
  const PasswordRules set{true, 3, 20};
  // A drive's page: empty new entries remove the password instead of asking to clear it.
  const PasswordRules drive{true, 0, 32, false};
  struct Case {
    PasswordEntries entries;
    PasswordRules rules;
    bool matches;
    PASSWORD_DECISION decision;
  } cases[] = {
      {{u"", u"abc", u"abc"}, open, false, PASSWORD_ACCEPTED},
      {{u"", u"abc", u"abd"}, open, false, PASSWORD_INVALID},
      {{u"", u"ab", u"ab"}, open, false, PASSWORD_INVALID},  // shorter than the minimum
      {{u"", std::u16string(21, u'a'), std::u16string(21, u'a')}, open, false, PASSWORD_INVALID},
      {{u"", u"abc", u"abc"}, set, false, PASSWORD_INVALID},  // the current one is missing
      {{u"old", u"abc", u"abc"}, set, false, PASSWORD_INVALID_CURRENT},
      {{u"old", u"", u""}, set, true, PASSWORD_CLEAR},
      {{u"old", u"abc", u"abc"}, set, true, PASSWORD_ACCEPTED},
      {{u"old", u"abc", u""}, set, true, PASSWORD_INVALID},
      {{u"old", u"", u""}, drive, true, PASSWORD_ACCEPTED},
      {{u"old", u"", u""}, drive, false, PASSWORD_INVALID_CURRENT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecidePassword(c.entries, c.rules, c.matches), c.decision)
        << std::string(c.entries.fresh.begin(), c.entries.fresh.end());
}

}  // namespace
}  // namespace screens
