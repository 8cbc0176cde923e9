/*
 * Checks the texts for live memory timings and voltages. Hooks answer the memory-mapped reads and
 * writes of the controller, and a small protocol supplies the voltage through a callback that
 * reads a file global.
 */
#include "features/overclock/DramValues.h"

#include <gtest/gtest.h>

#include "features/boardinfo/BoardProtocols.h"
#include "tests/features/FeatureFixture.h"

namespace {

using namespace features::overclock;

uint64_t gMillivolts = 0;
EFI_STATUS EFIAPI ReadVoltage(uint64_t* mv) {
  *mv = gMillivolts;
  return EFI_SUCCESS;
}

class DramValuesTest : public features_test::FeatureFixture {
 protected:
  void SetUp() override {
    FeatureFixture::SetUp();
    // Both channels populated; the additional-data index never reports ready.
    fw_.onHardwareRead = [this](HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t,
                                void* value) {
      if (kind != HardwareMemory) return false;
      // Addresses not listed here read 0.
      uint32_t v = 0;
      if (address == 0xF80C2040) v = 1;
      if (address == 0xF80C2200) v = 0x0A0B0C0D;
      if (address == 0xF80C2098) ++polls_;
      *static_cast<uint32_t*>(value) = v;
      return true;
    };
    // Memory writes are accepted and dropped, so a request to the controller never changes what is
    // read afterwards.
    fw_.onHardwareWrite = [](HARDWARE_ACCESS_KIND kind, uint64_t, uint32_t, const void*) {
      return kind == HardwareMemory;
    };
  }
  int polls_ = 0;
};

// The fraction is padded to three digits: 1005 must not become 1.5V.
TEST(DramVoltages, MillivoltsKeepThreeDigits) {
  EXPECT_EQ(MillivoltText(1005), u"1.005V");
  EXPECT_EQ(MillivoltText(1050), u"1.050V");
  EXPECT_EQ(MillivoltText(1234), u"1.234V");
  EXPECT_EQ(MillivoltText(0), u"0.000V");
}

TEST_F(DramValuesTest, TimingValuesOfAPopulatedChannel) {
  uint8_t kind = 0;
  ASSERT_TRUE(IsDramValueItemForType(1, 1979, &kind));
  EXPECT_EQ(kind, DRAM_ITEM_LIVE_VALUE);
  EXPECT_EQ(GetDramValueTextForType(1, 1979, DRAM_COLUMN_CHANNEL_A),
            u"   12");  // bits 8-12 of 0x0C0D
  // The padding belongs to the text, and its width differs between the columns.
  EXPECT_EQ(GetDramValueTextForType(1, 1979, DRAM_COLUMN_ZERO), u"  0");
}

TEST_F(DramValuesTest, AControllerThatNeverAnswersGivesZeroInsteadOfHanging) {
  uint8_t kind = 0;
  ASSERT_TRUE(IsDramValueItemForType(1, 2025, &kind));
  EXPECT_EQ(GetDramValueTextForType(1, 2025, DRAM_COLUMN_CHANNEL_A), u"    0");
  // Shows that the zero came after waiting on the register and not from skipping the read. The
  // wait has to be bounded, since the answer stays 0.
  EXPECT_GT(polls_, 0);
}

TEST_F(DramValuesTest, VoltageQuestionsReadTheirOwnReader) {
  uint8_t kind = 0;
  ASSERT_TRUE(IsDramValueItemForType(1, 1909, &kind));
  EXPECT_EQ(kind, DRAM_ITEM_VOLTAGE);
  EXPECT_EQ(GetDramValueText(1909, DRAM_COLUMN_VOLTAGE), u"0.000V");  // no reader yet
  features::boardinfo::BOARD_VOLTAGE_READER reader{ReadVoltage};
  EFI_HANDLE handle = nullptr;
  // The reader is looked up when a text is asked for, so one installed later works at once.
  fw_.Install(&handle, features::boardinfo::BOARD_MEMORY_VOLTAGE_GUID, &reader);
  gMillivolts = 1350;
  EXPECT_EQ(GetDramValueText(1909, DRAM_COLUMN_VOLTAGE), u"1.350V");
  // A key outside the voltage table shows no voltage.
  EXPECT_EQ(GetDramValueText(4242, DRAM_COLUMN_VOLTAGE), u"0.000V");
  EXPECT_FALSE(IsDramValueItemForType(1, 4242, &kind));
}

}  // namespace
