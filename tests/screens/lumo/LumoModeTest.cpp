#include "screens/lumo/LumoMode.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/lumo/BootDeviceClass.h"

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

namespace {

using Path = std::vector<uint8_t>;

TEST(BootDeviceClass, ComesFromTheFirstNodeOfThePath) {
  const struct {
    Path path;
    uint16_t deviceClass;
  } cases[] = {
      {{5, 1, 8, 0, 5, 0, 0, 0}, screens::BOOT_CLASS_USB},      // legacy USB device
      {{5, 1, 8, 0, 3, 0, 0, 0}, screens::BOOT_CLASS_OPTICAL},  // legacy CD-ROM
      {{5, 1, 8, 0, 1, 0, 0, 0}, screens::BOOT_CLASS_FLOPPY},
      {{5, 1, 8, 0, 2, 0, 0, 0}, screens::BOOT_CLASS_DISK},  // legacy hard disk
      {{4, 2, 24, 0}, screens::BOOT_CLASS_OPTICAL},          // UEFI CD-ROM media
      {{4, 1, 42, 0}, screens::BOOT_CLASS_DISK},             // a partition
      {{2, 1, 12, 0}, screens::BOOT_CLASS_DISK},             // a full path from the root
      {{5, 1}, screens::BOOT_CLASS_DISK},                    // cut short
      {{}, screens::BOOT_CLASS_DISK},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screens::BootDeviceClassOfPath(c.path), c.deviceClass) << int(c.path.size());
}

}  // namespace
