// The fan control service of the board's two fan headers, "CPU FAN" and "CHA1 FAN": the curves of
// every fan profile, built from the fan variables and the calibration results, the curves in
// force published to other platform modules, and the programming of the hardware monitor's
// automatic fan control when the user applies a profile or a hand-drawn curve.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/FanCurveSet.h"
#include "platform/uefi/Base.h"

namespace features::fans {

using gui::widgets::FanCurve;
using gui::widgets::FanCurveSet;

inline constexpr uint32_t kCpuFanId = 14;
inline constexpr uint32_t kChassisFanId = 15;
inline constexpr size_t kFanCount = 2;

enum FAN_CONTROL_TYPE : uint32_t {
  FAN_TYPE_A = 0,     // programmed in the two-slope form
  FAN_TYPE_B = 1,     // single-slope form
  FAN_TYPE_NONE = 2,  // no choice offered (single-slope form)
};

// Byte registers of the hardware monitor by bank and index.
inline constexpr EFI_GUID HWM_REGISTER_PROTOCOL_GUID = {
    0x6903637D, 0xEDB3, 0x4B98, {0xA0, 0xC3, 0xD4, 0xAC, 0x7E, 0x87, 0x8B, 0xC3}};
struct HWM_REGISTER_PROTOCOL {
  void* reserved[4];
  EFI_STATUS(EFIAPI* ReadRegister)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS(EFIAPI* WriteRegister)(uint8_t bank, uint8_t index, uint8_t value);
};

// The live table: the set in force for each fan, CPU FAN first.
inline constexpr EFI_GUID FAN_CURVE_TABLE_PROTOCOL_GUID = {
    0x668A01C6, 0x3A88, 0x4C0A, {0x91, 0x52, 0xA1, 0xB8, 0x3F, 0xB8, 0x41, 0x96}};
using LiveFanTable = std::array<FanCurveSet, kFanCount>;

// Calibration results that the board's fan module leaves behind.
inline constexpr EFI_GUID FAN_CALIBRATE_DATA_GUID = {
    0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};

struct FanTableRow {
  uint32_t fanId;
  uint16_t nameString;
  uint16_t index;
};
// Both fans, in the order of the live table.
const std::array<FanTableRow, kFanCount>& FanTable();

// Rebuilds the stored sets from the variables, copies each fan's chosen set into the live table
// and publishes it. Returns the status of the publication.
EFI_STATUS LoadFanCurves();
LiveFanTable& LiveTable();
// The stored set of a fan (14 or 15) and type (FAN_TYPE_B is type B, any other value type A).
FanCurveSet* StoredSet(uint32_t fanId, uint32_t type);

// Copies the stored set of that fan and type over the fan's live set.
void SelectFanCurveSet(uint32_t fanId, uint32_t type);
// Records the choice in `Vento` and programs the fan at once. `curve` is read for the manual
// profile only, in curve units.
void ApplyFanSetting(uint32_t fanId, uint32_t profile, const FanCurve* curve, uint32_t type,
                     uint8_t fanOff);
void ProgramFanProfile(uint8_t fan, const FanCurveSet& set, uint32_t profile, uint8_t fanOff);

void ProgramTwoSlopeCurve(uint8_t fan, uint8_t startT, uint8_t breakT, uint8_t fullT,
                          uint8_t startD, uint8_t breakD);
void ProgramSingleSlopeCurve(uint8_t fan, uint8_t startT, uint8_t fullT, uint8_t startD);
void ProgramManualCurve(uint8_t fan, const FanCurve& manual);
void SetFanFullSpeed(uint8_t fan);

// The duty rise per degree in eighths of a segment, computed wide and capped at 0x7F; a
// segment whose temperature does not rise gets 0x7F.
uint8_t SegmentSlope(int32_t t1, int32_t d1, int32_t t2, int32_t d2);

uint32_t PercentToDuty(uint32_t percent);
uint32_t DutyToPercent(uint32_t duty);
void NormalizeManualCurve(FanCurve& curve, uint32_t lowest);
// Curve units to pixel points of a W x H graph, in place; and pixel points of the fan page's
// 495 x 246 graph back.
void CurveToGraphPoints(uint32_t values[10], uint32_t width, uint32_t height);
void GraphPointsToCurve(uint32_t values[10]);

}  // namespace features::fans
