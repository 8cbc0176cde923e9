/*
 * Follows fan curves from the Vento and VentoConfig variables to the live table and on to the fan
 * controller's registers. LoadFanCurves builds the stored sets and the live table, so the tests
 * that apply a setting or select a set call it first. ApplyFanSetting then writes the choice back
 * to the Vento buffer and programs the registers. Duties run from 0 to 255 in the curves, but
 * manual duties are kept as percentages in the Vento buffer.
 */
#include "features/fans/FanControl.h"

#include <gtest/gtest.h>

#include "tests/features/FeatureFixture.h"

namespace {

using namespace features::fans;
using features_test::Bytes;
using gui::widgets::FAN_CURVE_MANUAL;
using gui::widgets::FAN_PROFILE_FULL_SPEED;
using gui::widgets::FAN_PROFILE_MANUAL;
using gui::widgets::FAN_PROFILE_SILENT;
using gui::widgets::FAN_PROFILE_STANDARD;

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

// Standard curves: temperatures 30, 40, 50, 60, 70 and duties 60, 100, 150, 200 for every fan
// and type; Turbo offsets 5, Silent offsets 10.
Bytes Config() {
  // Four sets of nine bytes, five temperatures then four duties, fill bytes 0 to 35; ten Turbo and
  // ten Silent offsets follow. The fifth duty has no byte here and comes out as 255.
  Bytes config(56, 0);
  for (size_t set = 0; set < 4; ++set) {
    const uint8_t curve[] = {30, 40, 50, 60, 70, 60, 100, 150, 200};
    std::copy(std::begin(curve), std::end(curve), config.begin() + 9 * set);
  }
  std::fill(config.begin() + 36, config.begin() + 46, 5);
  std::fill(config.begin() + 46, config.begin() + 56, 10);
  return config;
}

Bytes Vento() {
  Bytes vento(34, 0);
  // Byte 0 is the control byte of the CPU fan and byte 18 that of the chassis fan, each followed
  // by its profile. In the tests below, control 0 means full speed, 2 type B and 3 type A.
  vento[0] = vento[18] = 1;  // automatic
  return vento;
}

class FanControlTest : public features_test::FeatureFixture {
 protected:
  void SetUp() override {
    FeatureFixture::SetUp();
    buffers()[u"Vento"] = Vento();
    buffers()[u"VentoConfig"] = Config();
    InstallServices();
    InstallMonitor();
  }
  // Gives the buffer itself, so a change made here is what the next LoadFanCurves reads, and what
  // ApplyFanSetting stored can be checked.
  Bytes& vento() { return buffers()[u"Vento"]; }
};

// The slope counts eighths of a duty step per degree: 100 steps over 20 degrees are 5 a degree, so
// 40. From 30 to 35 degrees, 204 steps would give 326, which seven bits would wrap to 70; hence
// the cap at 0x7F.
TEST(FanSlope, IsComputedWideAndCapped) {
  struct Case {
    int32_t t1, d1, t2, d2;
    uint8_t slope;
  } cases[] = {
      {30, 60, 50, 160, 40},     // five steps a degree, no eighths
      {30, 60, 38, 65, 5},       // 0.625 a degree: five eighths
      {30, 51, 35, 255, 0x7F},   // steep: capped, not wrapped to a shallow slope
      {40, 100, 40, 200, 0x7F},  // no rise in temperature: no division
      {40, 200, 50, 100, 0},     // a falling duty has no slope
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentSlope(c.t1, c.d1, c.t2, c.d2), c.slope) << c.t1 << "," << c.d1;
}

TEST(FanGraph, PointsGoBackToTheCurveWithinRounding) {
  uint32_t values[10] = {0, 30, 50, 75, 100, 0, 51, 128, 204, 255};
  const uint32_t start[10] = {0, 30, 50, 75, 100, 0, 51, 128, 204, 255};
  // Converts in place. Values 0 to 4 are temperatures going right, 5 to 9 duties going up, so 100
  // degrees lands at 495, the full duty at 0 and duty 0 at 246. Whole pixels lose a little, which
  // the tolerance of 3 allows for on the way back.
  CurveToGraphPoints(values, 495, 246);
  EXPECT_EQ(values[4], 495u);
  EXPECT_EQ(values[9], 0u);
  EXPECT_EQ(values[5], 246u);
  GraphPointsToCurve(values);
  for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(values[i], start[i], 3) << i;
}

TEST_F(FanControlTest, CurvesAreBuiltFromTheVariables) {
  vento()[5] = 90;  // manual T[3] beyond the top
  vento()[19] = 7;  // a profile the fan does not have
  ASSERT_FALSE(EFI_ERROR(LoadFanCurves()));
  const LiveFanTable& live = LiveTable();
  EXPECT_EQ(live[0].FanId, kCpuFanId);
  EXPECT_EQ(live[0].ControlType, FAN_TYPE_NONE);
  // 51 is 20 percent of 255.
  EXPECT_EQ(live[0].MinimumDuty, 51u);  // automatic without detection data: type A
  const FanCurve& standard = live[0].Curves[0];
  EXPECT_EQ(standard.T[0], 30u);
  EXPECT_EQ(standard.D[3], 200u);
  EXPECT_EQ(standard.D[4], 255u);
  // The offsets move the standard 30 degrees: Turbo subtracts 5, Silent adds 10.
  EXPECT_EQ(live[0].Curves[1].T[0], 25u);  // Turbo: cooler points
  EXPECT_EQ(live[0].Curves[2].T[0], 40u);  // Silent: warmer points
  EXPECT_EQ(live[0].Curves[FAN_CURVE_MANUAL].T[3], 75u);
  EXPECT_EQ(live[1].Profile, static_cast<uint32_t>(FAN_PROFILE_STANDARD));
  EXPECT_EQ(fw_.InstalledCount(FAN_CURVE_TABLE_PROTOCOL_GUID), 1u);
}

// The control byte wins over the stored profile, whatever that says, and for both types.
TEST_F(FanControlTest, FullSpeedModeGivesBothSetsTheFullSpeedProfile) {
  vento()[0] = 0;
  vento()[1] = 2;
  LoadFanCurves();
  EXPECT_EQ(StoredSet(kCpuFanId, FAN_TYPE_A)->Profile,
            static_cast<uint32_t>(FAN_PROFILE_FULL_SPEED));
  EXPECT_EQ(StoredSet(kCpuFanId, FAN_TYPE_B)->Profile,
            static_cast<uint32_t>(FAN_PROFILE_FULL_SPEED));
}

// Without a calibration that applies, the minimum is 51 for type A and 153 for type B, 20 and 60
// percent of 255. The stored 40 percent replaces a minimum only once the control byte names type
// B, and only after the curves are loaded again.
TEST_F(FanControlTest, CalibrationSetsOnlyTheChosenTypesMinimum) {
  fw_.SetVariable(u"FanCalibrateFlag", kSetupGuid, {1, 0, 0, 0, 0, 0, 0, 0});
  fw_.SetVariable(u"FanCalibrateData", FAN_CALIBRATE_DATA_GUID, {40, 40});
  LoadFanCurves();
  EXPECT_EQ(StoredSet(kCpuFanId, FAN_TYPE_A)->MinimumDuty, 51u);  // calibrated for type B
  EXPECT_EQ(StoredSet(kCpuFanId, FAN_TYPE_B)->MinimumDuty, 153u);
  vento()[0] = 2;  // type B chosen: the calibration applies
  LoadFanCurves();
  EXPECT_EQ(StoredSet(kCpuFanId, FAN_TYPE_B)->MinimumDuty, PercentToDuty(40));
}

TEST_F(FanControlTest, MissingOrShortVariablesProgramNothing) {
  buffers().erase(u"VentoConfig");
  // Ten bytes end before the chassis fan's control byte at 18. Loading still reports success, but
  // a later setting must neither write a register nor touch the short buffer.
  buffers()[u"Vento"] = Bytes(10, 0);
  EXPECT_FALSE(EFI_ERROR(LoadFanCurves()));
  ApplyFanSetting(kCpuFanId, FAN_PROFILE_SILENT, nullptr, FAN_TYPE_NONE, 0);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(buffers()[u"Vento"], Bytes(10, 0));
}

// No type is given and the control byte says automatic, so type A is chosen and the byte changes
// from 1 to 3.
TEST_F(FanControlTest, SilentOnTheCpuFanProgramsTheTwoSlopeFormAtOnce) {
  LoadFanCurves();
  ApplyFanSetting(kCpuFanId, FAN_PROFILE_SILENT, nullptr, FAN_TYPE_NONE, 0);
  EXPECT_EQ(vento()[0], 3);  // type A
  EXPECT_EQ(vento()[1], FAN_PROFILE_SILENT);
  // Silent: 40, 50, 60 degrees from duty 60 over 100.
  EXPECT_EQ(LastWrite(0, 0x61), 40);
  EXPECT_EQ(LastWrite(0, 0x62), 60);
  EXPECT_EQ(LastWrite(0, 0x63), 60);
  EXPECT_EQ(LastWrite(2, 0x10), 50);
  // 40 duty steps over 10 degrees are 4 a degree, so the register holds 32.
  EXPECT_EQ(LastWrite(0, 0x64), SegmentSlope(40, 60, 50, 100));
  EXPECT_NE(Register(0, 0x15) & 0x80, 0);  // automatic control on
  EXPECT_EQ(Register(0, 0x0A) & 0x80, 0);  // the settings were taken: bit 7 up and down
  EXPECT_EQ(LastWrite(0, 0x0A), 0);
}

TEST_F(FanControlTest, ChassisFanOfTypeBUsesTheSingleSlopeFormAndItsOwnRegisters) {
  LoadFanCurves();
  ApplyFanSetting(kChassisFanId, FAN_PROFILE_STANDARD, nullptr, FAN_TYPE_B, 0);
  EXPECT_EQ(vento()[18], 2);
  EXPECT_EQ(LastWrite(0, 0x69), 30);  // fan 2: eight registers on
  EXPECT_EQ(LastWrite(0, 0x6A), 40);
  EXPECT_EQ(LastWrite(2, 0x21), 0);  // no second segment
  // The chassis fan has its automatic bit in register 0x16, the CPU fan in 0x15.
  EXPECT_NE(Register(0, 0x16) & 0x80, 0);
}

TEST_F(FanControlTest, AManualCurveIsStoredWithinItsLimits) {
  LoadFanCurves();
  // Points count from 0. Point 3 breaks two limits at once: 80 degrees is above 75, and duty 20 is
  // below the minimum of 51.
  FanCurve manual{{0, 30, 50, 80, 75}, {51, 100, 150, 20, 255}};
  ApplyFanSetting(kCpuFanId, FAN_PROFILE_MANUAL, &manual, FAN_TYPE_A, 0);
  EXPECT_EQ(vento()[1], FAN_PROFILE_MANUAL);
  EXPECT_EQ(vento()[5], 75);   // T[3] capped
  EXPECT_EQ(vento()[6], 100);  // D[3] below the minimum duty is stored as 100 percent
  // Bytes 11 and 13 hold the temperature and duty of point 1. The duty is converted on the way,
  // 100 of 255 being about 39 percent.
  EXPECT_EQ(vento()[11], 30);
  EXPECT_EQ(vento()[13], DutyToPercent(100));
  EXPECT_EQ(LastWrite(0, 0x60), 0x80);  // the CPU FAN never stops
  // The live table takes the manual curve at once, without another load.
  EXPECT_EQ(LiveTable()[0].Curves[FAN_CURVE_MANUAL].T[1], 30u);
}

// Equal temperatures would make the divisor of a slope zero, so the register gets the steepest
// slope. The programming functions are called directly, without loaded curves.
TEST_F(FanControlTest, FlatCurvesDoNotDivideByZero) {
  ProgramTwoSlopeCurve(1, 40, 40, 40, 100, 150);
  EXPECT_EQ(LastWrite(0, 0x64), 0x7F);
  ProgramSingleSlopeCurve(2, 50, 50, 100);
  EXPECT_EQ(LastWrite(0, 0x6C), 0x7F);
  FanCurve flat{{0, 40, 40, 40, 75}, {51, 100, 120, 140, 255}};
  ProgramManualCurve(1, flat);
  // Only the seven slope bits are compared; bit 7 is left open.
  EXPECT_EQ(LastWrite(0, 0x64) & 0x7F, 0x7F);
}

TEST_F(FanControlTest, ChassisFanTypeDrivesTheHeadersOutputSelect) {
  // The two words imitate memory-mapped registers and keep what is written, so a read-modify-write
  // sees its earlier result. Bit 3 starts clear in the one and set in the other, so choosing type
  // B has to change both.
  uint32_t select = 0, output = 0x8;
  // Returning false leaves an access to the fixture's ordinary handling; only these two addresses
  // are answered here.
  fw_.onHardwareRead = [&](HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t, void* value) {
    if (kind != HardwareMemory) return false;
    if (address == 0xFEC30000)
      *static_cast<uint32_t*>(value) = select;
    else if (address == 0xFEC30008)
      *static_cast<uint32_t*>(value) = output;
    else
      return false;
    return true;
  };
  fw_.onHardwareWrite = [&](HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t,
                            const void* value) {
    if (kind != HardwareMemory) return false;
    if (address == 0xFEC30000)
      select = *static_cast<const uint32_t*>(value);
    else if (address == 0xFEC30008)
      output = *static_cast<const uint32_t*>(value);
    else
      return false;
    return true;
  };
  LoadFanCurves();
  SelectFanCurveSet(kChassisFanId, FAN_TYPE_B);
  EXPECT_EQ(select & 0x8, 0x8u);
  EXPECT_EQ(output & 0x8, 0u);
  EXPECT_EQ(LiveTable()[1].ControlType, static_cast<uint32_t>(FAN_TYPE_B));
  SelectFanCurveSet(kChassisFanId, FAN_TYPE_A);
  EXPECT_EQ(select & 0x8, 0u);
}

}  // namespace
