/*
 * Checks the change log from the formatting of a line to its place in the BiosEventLog variable. A
 * stored log is a run of UTF-16 strings parted by NULs: a time stamp, then one line for each
 * change. PendingChangeLog holds such a block in memory until Store writes it. Its tests read the
 * variable back through SplitStoredLog, so they rest on the splitter being right.
 */
#include "features/changelog/ChangeLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/changelog/ChangeReview.h"
#include "tests/firmware/FakeFirmware.h"

namespace features {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first and without a terminator; a caller that wants a NUL appends two zero bytes
// itself.
Bytes Utf16(std::u16string_view text) {
  Bytes bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

TEST(ChangeLineTest, ReadsPromptBeforeAndAfterAndIsCutAtItsLimit) {
  EXPECT_EQ(FormatChangeLine(u"Access Level", u"Administrator", u"User"),
            u"Access Level [Administrator]->[User]");
  const std::u16string longValue(150, u'x');
  // Uncut, this line would have 162 characters: 6 before the long value, 150 in it and 6 after it.
  const std::u16string line = FormatChangeLine(u"Name", longValue, u"y");
  EXPECT_EQ(line.size(), kChangeLineCharacters);
  EXPECT_EQ(line.substr(0, 7), u"Name [x");
}

// Hexadecimal values are lower case without prefix or padding, while the parts of a time stamp are
// padded to two digits.
TEST(ChangeLineTest, NumbersAndTimeStampsAsTheLogWritesThem) {
  EXPECT_EQ(FormatNumericValue(16, 0x1F), u"1f");
  EXPECT_EQ(FormatNumericValue(16, 0x20), u"20");
  EXPECT_EQ(FormatNumericValue(10, 0), u"0");
  EXPECT_EQ(FormatNumericValue(10, UINT64_MAX), u"18446744073709551615");
  EFI_TIME time{};
  time.Year = 2026;
  time.Month = 3;
  time.Day = 9;
  time.Hour = 7;
  time.Minute = 5;
  time.Second = 0;
  EXPECT_EQ(FormatTimeStamp(time), u"[2026/03/09 07:05:00]");
}

TEST(StoredLogTest, IsReadOnlyWithinItsBytes) {
  struct Case {
    Bytes data;
    std::vector<std::u16string> strings;
  };
  Bytes two = Utf16(u"[stamp]");
  two.insert(two.end(), {0, 0});
  const Bytes line = Utf16(u"A [1]->[2]");
  two.insert(two.end(), line.begin(), line.end());
  two.insert(two.end(), {0, 0});
  Bytes unterminated = Utf16(u"cut");
  Bytes odd = two;
  // Half a character at the end cannot form a string and is dropped.
  odd.push_back(0x41);
  const Case cases[] = {
      {{}, {}},
      {two, {u"[stamp]", u"A [1]->[2]"}},
      {unterminated, {u"cut"}},  // no NUL at the end: the variable's size ends it
      {odd, {u"[stamp]", u"A [1]->[2]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitStoredLog(c.data), c.strings);
}

class PendingLogTest : public ::testing::Test {
 protected:
  fake::FakeFirmware firmware;
  EFI_TIME stamp{2026, 12, 29, 10, 30, 15, 0, 0, 0, 0, 0};
  // A missing variable and an empty one both give an empty list here.
  std::vector<std::u16string> Stored() {
    const fake::Variable* v = firmware.GetVariable(u"BiosEventLog", kEventLogVendor);
    return v != nullptr ? SplitStoredLog(v->data) : std::vector<std::u16string>{};
  }
};

TEST_F(PendingLogTest, EachReviewReplacesTheBlockAndOnlyTheLastIsStored) {
  PendingChangeLog log;
  log.Replace(stamp, {u"A [1]->[2]", u"B [x]->[y]"});
  // Replaces the whole block, so the line for B disappears too, although only A is named again.
  log.Replace(stamp, {u"A [1]->[3]"});
  ASSERT_EQ(log.Store(), EFI_SUCCESS);
  EXPECT_EQ(Stored(), (std::vector<std::u16string>{u"[2026/12/29 10:30:15]", u"A [1]->[3]"}));
  EXPECT_TRUE(log.Empty());
}

TEST_F(PendingLogTest, AReviewWithoutChangesLeavesNothingAndKeepsTheStoredLog) {
  firmware.SetVariable(u"BiosEventLog", kEventLogVendor, Utf16(u"old"), kEventLogAttributes);
  PendingChangeLog log;
  log.Replace(stamp, {u"A [1]->[2]"});
  log.Replace(stamp, {});  // the change was taken back before the second look
  EXPECT_TRUE(log.Empty());
  // Storing an empty log succeeds without a write; writing an empty block would wipe the older
  // log.
  EXPECT_EQ(log.Store(), EFI_SUCCESS);
  EXPECT_EQ(Stored(), std::vector<std::u16string>{u"old"});
}

TEST_F(PendingLogTest, AFailedWriteIsReported) {
  // Fails the write of this one variable by name, so the error can only come from the log itself.
  firmware.failSetVariable = [](const std::u16string& name) { return name == u"BiosEventLog"; };
  PendingChangeLog log;
  log.Replace(stamp, {u"A [1]->[2]"});
  EXPECT_TRUE(EFI_ERROR(log.Store()));
  EXPECT_TRUE(Stored().empty());
}

TEST_F(PendingLogTest, TheStoredLogIsReadBack) {
  PendingChangeLog log;
  log.Replace(stamp, {u"A [1]->[2]", u"B [x]->[y]"});
  ASSERT_EQ(log.Store(), EFI_SUCCESS);
  // The time stamp counts as a string of its own beside the two changes.
  EXPECT_EQ(ReadStoredLog().size(), 3u);
}

}  // namespace
}  // namespace features
