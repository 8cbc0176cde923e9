#include "engine/support/ShiftState.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchShiftState, EitherKeyOfAWantedModifierAndNothingElse) {
  struct Case {
    uint32_t pressed, wanted;
    bool matches;
  } cases[] = {
      {0x80000001, 0x80000003, true},   // left Shift for "either Shift"
      {0x80000002, 0x80000003, true},   // right Shift
      {0x80000000, 0x80000003, false},  // no Shift at all
      {0x00000000, 0x00000000, true},
      {0x80000000, 0x00000000, true},   // the valid bit does not count
      {0x80000001, 0x00000000, false},  // a modifier where none is wanted
      {0x80000005, 0x80000003, false},  // Shift and an unwanted Control
      {0x80000006, 0x8000000F, true},   // right Shift and left Control for either of both
      {0x80000004, 0x8000000F, false},  // Control without the Shift it needs
      {0x80000001, 0x80000001, true},   // exactly the left key
      {0x80000002, 0x80000001, false},  // only the left key is wanted
      {0x80000040, 0x800000C0, true},   // either logo key
      {0x80000041, 0x800000C0, false},  // logo and Shift for logo alone
      {0x80000021, 0x80000033, true},   // either Shift with either Alt
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchShiftState(c.pressed, c.wanted), c.matches)
        << std::hex << "pressed " << c.pressed << " wanted " << c.wanted;
  }
}

}  // namespace
