/*
 * Checks a dial's tick list and how a value turns its needles and fills its label. The tests set
 * the arc through attributes, then the value type, then the raw bytes, because the bytes are read
 * by the type in force. The expected numbers rest on a scale of 900 units spread over the whole
 * arc, whatever its angle.
 */
#include <gtest/gtest.h>

#include "gui/elements/Label.h"
#include "gui/widgets/Scale.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

using Dials = WidgetFixture;

CScale* MakeDial(WidgetFixture& f, CScale* dial, uint32_t start, uint32_t end) {
  AttributeList list;
  list.Int(ATTR_DIAL_START_ANGLE, static_cast<int32_t>(start));
  list.Int(ATTR_DIAL_END_ANGLE, static_cast<int32_t>(end));
  dial->ApplyAttributes(list.Head());
  (void)f;
  return dial;
}

// Collects the printed numbers in tick order and counts the major ticks. Zero stands for "no
// number", so the major tick at the start of the scale is counted but adds nothing to the list.
std::vector<uint32_t> Numbers(const std::vector<DIAL_TICK>& ticks, int* majors) {
  std::vector<uint32_t> numbers;
  *majors = 0;
  for (const DIAL_TICK& t : ticks) {
    if (t.major) ++*majors;
    if (t.number != 0) numbers.push_back(t.number);
  }
  return numbers;
}

TEST_F(Dials, TicksEverySixDegreesAndNumbersOnTheMajorOnes) {
  CScale* dial = MakeDial(*this, Make<CScale>(0, 0, 200, 200), 0, 270);
  const auto ticks = dial->Ticks();
  // 270 / 6 gives 45 gaps, hence 46 ticks; a major one every 30 degrees gives 270 / 30 + 1 = 10.
  EXPECT_EQ(ticks.size(), 46u);
  int majors = 0;
  EXPECT_EQ(Numbers(ticks, &majors),
            (std::vector<uint32_t>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
  EXPECT_EQ(majors, 10);
  // A full circle: the last major tick falls on the first and carries no number.
  dial = MakeDial(*this, Make<CScale>(0, 0, 200, 200), 0, 360);
  const auto circle = dial->Ticks();
  const auto numbers = Numbers(circle, &majors);
  EXPECT_EQ(majors, 13);
  EXPECT_EQ(numbers.size(), 11u);
  // On a full circle 30 degrees are worth 75 units, so the last numbered tick, at 330 degrees,
  // reads 11 × 75 = 825.
  EXPECT_EQ(numbers.back(), 825u);
  EXPECT_EQ(circle.back().number, 0u);
}

// The value is read by its type: a one-byte value is not read as two.
TEST_F(Dials, TheNeedlesTurnToTheValueReadByItsType) {
  CScale* dial = MakeDial(*this, Make<CScale>(0, 0, 200, 200), 0, 270);
  EXPECT_EQ(dial->ValueLabel().Text(), u"0");
  dial->SetValueType(VALUE_TYPE_UINT16);
  const uint16_t v = 450;
  dial->SetText(ValueBuffer::FromBytes(&v, sizeof(v)));
  // Zero points at 90 degrees and a unit is 270 / 900 = 0.3 degrees: 90 + 450 × 0.3 = 225.
  EXPECT_EQ(dial->FirstNeedle()->GetRotation(), 225);
  EXPECT_EQ(dial->SecondNeedle()->GetRotation(), 225);
  EXPECT_EQ(dial->ValueLabel().Text(), u"450");
  dial->SetValueType(VALUE_TYPE_UINT8);
  const uint8_t small = 200;
  dial->SetText(ValueBuffer::FromBytes(&small, sizeof(small)));
  EXPECT_EQ(dial->FirstNeedle()->GetRotation(), 90 + 60);
  EXPECT_EQ(dial->ValueLabel().Text(), u"200");
  const uint16_t beyond = 1800;  // not held to the arc
  dial->SetValueType(VALUE_TYPE_UINT16);
  dial->SetText(ValueBuffer::FromBytes(&beyond, sizeof(beyond)));
  EXPECT_EQ(dial->FirstNeedle()->GetRotation(), 90 + 540);
  // An empty buffer counts as zero and does not leave the old reading standing.
  dial->SetText(ValueBuffer());
  EXPECT_EQ(dial->FirstNeedle()->GetRotation(), 90);
  EXPECT_EQ(dial->ValueLabel().Text(), u"0");
}

TEST_F(Dials, SignedRangesGiveTheDisplayFormat) {
  CScale* dial = Make<CScale>(0, 0, 100, 100);
  dial->SetValueType(VALUE_TYPE_INT16);
  dial->SetDataKind(DATA_KIND_INT16_RANGE);
  dial->BindData(MakeNumberRange<int16_t>(-5, 5, 1, DISPLAY_UINT_HEX));
  EXPECT_EQ(dial->displayFormat, DISPLAY_UINT_HEX);
  EXPECT_EQ(dial->FirstNeedle()->GetRotationPivotX(), 100);
  EXPECT_EQ(dial->ValueLabel().GetElement()->GetY(), 57);
}

}  // namespace
}  // namespace gui::widgets::test
