#include "screens/lumo/LumoMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using screens::ReorderShownEntries;
using screens::TuningChoice;
using Order = std::vector<uint16_t>;

// The dashboard shows only some of the options: hidden ones and free slots keep their places.
TEST(BootPriorityDrop, ReordersOnlyTheShownEntries) {
  const Order cached = {1, 7, 2, 0xFFFF, 3};  // 7 hidden, one free slot
  EXPECT_EQ(ReorderShownEntries(cached, Order{2, 1, 3}), (Order{2, 7, 1, 0xFFFF, 3}));
  EXPECT_EQ(ReorderShownEntries(cached, Order{3, 2, 1}), (Order{3, 7, 2, 0xFFFF, 1}));
  // Any number of entries, and the order's length is kept.
  Order many(40);
  for (uint16_t i = 0; i < many.size(); ++i) many[i] = i;
  Order dropped(many.rbegin(), many.rend());
  EXPECT_EQ(ReorderShownEntries(many, dropped), dropped);
}

TEST(BootPriorityDrop, AReportNamingUnknownOrRepeatedOptionsChangesNothing) {
  const Order cached = {1, 2, 3};
  EXPECT_EQ(ReorderShownEntries(cached, Order{9, 1}), cached);
  EXPECT_EQ(ReorderShownEntries(cached, Order{2, 2}), cached);
}

TEST(TuningPresets, CycleThroughWhatTheProcessorOffers) {
  const TuningChoice plain{4, false, false};
  EXPECT_EQ(screens::NextTuningPreset(0, plain), 1);
  EXPECT_EQ(screens::NextTuningPreset(2, plain), 0);  // the customized preset is not picked
  EXPECT_EQ(screens::PreviousTuningPreset(0, plain), 2);
  // Type 3: preset 0 is never reached, 1 and 2 alternate.
  const TuningChoice noFirst{4, true, false};
  EXPECT_EQ(screens::NextTuningPreset(1, noFirst), 2);
  EXPECT_EQ(screens::NextTuningPreset(2, noFirst), 1);
  EXPECT_EQ(screens::PreviousTuningPreset(1, noFirst), 2);
  // Type 2: one preset less.
  const TuningChoice fewer{4, false, true};
  EXPECT_EQ(screens::NextTuningPreset(1, fewer), 0);
  EXPECT_EQ(screens::PreviousTuningPreset(0, fewer), 1);
}

}  // namespace
