#include <gtest/gtest.h>

#include "forms/records/SetupControlRecord.h"

namespace forms {
namespace {

struct SizeCase {
  uint16_t width;
  uint8_t defaultCount;
  uint64_t size;
  uint64_t padded;
};

TEST(ControlRecordSize, IsHeaderTwoDefaultsAndTheDefaultEntriesPaddedToEight) {
  const SizeCase cases[] = {
      {0, 0, 64, 64},  // the empty record
      {2, 3, 80, 80},  // three defaults of width 2: 64 + 4 + 12
      {0, 3, 70, 72},  // width 0: the default ids only
      {1, 1, 69, 72},
      {8, 0, 80, 80},
      {0xFFFF, 0xFF, 64 + 2 * 0xFFFFull + 0xFF * (0xFFFFull + 2), 16'843'072},  // no overflow
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "w=" << c.width << " m=" << int{c.defaultCount});
    EXPECT_EQ(ControlRecordSize(c.width, c.defaultCount), c.size);
    EXPECT_EQ(PaddedControlRecordSize(c.width, c.defaultCount), c.padded);
  }
}

TEST(ControlRecordSize, TheSecondWidthSizesTheRecord) {
  SETUP_CONTROL_RECORD control{};
  control.valueWidth = 4;
  control.recordValueWidth = 2;
  control.defaultCount = 3;
  EXPECT_EQ(ControlRecordSize(control), 80u);
}

}  // namespace
}  // namespace forms
