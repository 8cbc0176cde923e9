/*
 * Checks how the tuner mode in byte 437 of Setup and two flag bytes in the overclocking buffer
 * follow each other. Setting a mode writes its flags; a flag that differs from the remembered
 * state turns the mode into kTunerModeOther.
 */
#include "features/overclock/TunerMode.h"

#include <gtest/gtest.h>

#include "forms/cache/VariableCache.h"
#include "tests/features/FeatureFixture.h"

namespace {

using namespace features::overclock;
using features_test::Bytes;

class TunerModeTest : public features_test::FeatureFixture {
 protected:
  void SetUp() override {
    FeatureFixture::SetUp();
    buffers()[u"Setup"] = Bytes(455, 0);
    buffers()[kOcSettingsName] = Bytes(16, 0);
    InstallServices();
  }
  uint8_t& mode() { return buffers()[u"Setup"][437]; }
  uint8_t& flag13() { return buffers()[kOcSettingsName][13]; }
  uint8_t& flag8() { return buffers()[kOcSettingsName][8]; }
};

TEST_F(TunerModeTest, AChosenModeWritesItsFlagsAndMarksAReset) {
  EXPECT_FALSE(EFI_ERROR(SetSetupByte(2)));
  EXPECT_EQ(mode(), 2);
  EXPECT_EQ(flag13(), 0);
  EXPECT_EQ(flag8(), 1);
  EXPECT_TRUE(forms::gResetNeeded.Get());
  // Cleared by hand to show that choosing the same mode again does not ask for another reset.
  forms::gResetNeeded.Get() = false;
  SetSetupByte(2);
  EXPECT_FALSE(forms::gResetNeeded.Get());
  SetSetupByte(0);
  EXPECT_EQ(flag13(), 1);
  EXPECT_EQ(flag8(), 0);
}

TEST_F(TunerModeTest, FlagsChangedElsewhereTurnTheModeIntoOther) {
  mode() = 1;
  CheckOcSettingsChanged();  // the first call only remembers
  EXPECT_EQ(mode(), 1);
  // Takes the present flags as the state to compare with, so only the change after it counts.
  RememberOcSettings();
  flag8() = 1;
  CheckOcSettingsChanged();
  EXPECT_EQ(mode(), kTunerModeOther);
}

TEST_F(TunerModeTest, WithoutSetupNothingIsRead) {
  buffers().erase(u"Setup");
  TunerMode out{};
  EXPECT_TRUE(EFI_ERROR(GetSetupByte(&out)));
  // Fails before the flags are touched, so mode and flags cannot drift apart.
  EXPECT_TRUE(EFI_ERROR(SetSetupByte(1)));
  CheckOcSettingsChanged();
  EXPECT_EQ(flag8(), 0);
}

}  // namespace
