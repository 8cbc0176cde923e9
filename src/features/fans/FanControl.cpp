/*
 * Keeps the curves of two fans, translates them to and from the cached `Vento` bytes and programs
 * them into the hardware monitor. `LoadFanCurves` builds a stored set per fan and control type,
 * copies the type in use into the live table and publishes that table; `SelectFanCurveSet` later
 * swaps a live entry for another stored set. `ApplyFanSetting` takes the user's choice the other
 * way, into the live table, the cached bytes and finally the chip. These functions share one
 * state, which is filled with defaults on first use.
 */
#include "features/fans/FanControl.h"

#include <algorithm>
#include <cstring>

#include "LumoStrings.h"
#include "features/board/SetupBuffers.h"
#include "features/fans/FanCalibrationRequest.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"

namespace features::fans {
namespace {

using gui::widgets::CurveOfProfile;
using gui::widgets::FAN_CURVE_MANUAL;
using gui::widgets::FAN_PROFILE_FULL_SPEED;
using gui::widgets::FAN_PROFILE_MANUAL;
using gui::widgets::FAN_PROFILE_STANDARD;

constexpr size_t kVentoBytes = 34;
constexpr size_t kVentoConfigBytes = 56;
constexpr size_t kCurveFull = 3;
constexpr uint32_t kManualTopTemperature = 75;
// On the 0 to 255 duty scale these are 20 % for type A and 60 % for type B.
constexpr uint32_t kDefaultMinimumDutyA = 51;
constexpr uint32_t kDefaultMinimumDutyB = 153;

// Where one fan's bytes sit in `Vento`.
struct VentoLayout {
  // Fields ending in a or b belong to one control type. The third point, `t3` and `d3`, has a
  // single place, so both types share it.
  size_t mode, profile, warning, t3, d3, t2a, t2b, d2a, d2b, t1a, t1b, d1a, d1b;
};
// The second fan's offsets are the first fan's plus 18.
constexpr VentoLayout kVento[kFanCount] = {
    {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    {18, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
};
constexpr size_t kVentoChassisFanOff = 33;
enum VENTO_MODE : uint8_t {
  VENTO_FULL_SPEED = 0,
  VENTO_AUTOMATIC = 1,
  VENTO_TYPE_B = 2,
  VENTO_TYPE_A = 3
};

// `VentoConfig`: the Standard curves (five temperatures, four duties) per fan and type, then the
// Turbo and Silent temperature offsets per type.
constexpr size_t kStandardCurve[kFanCount][2] = {{0, 9}, {18, 27}};
// Five bytes per type, indexed like the curves: the four curves of nine bytes fill 0 to 35, the
// Turbo offsets 36 to 45 and the Silent offsets 46 to 55, which makes up the 56 bytes.
constexpr size_t kTurboOffsets[2] = {36, 41};
constexpr size_t kSilentOffsets[2] = {46, 51};

// `SetupHWMFeatures`: the detection byte of each fan (1 picks type B in automatic mode).
constexpr size_t kDetectionByte[kFanCount] = {0, 2};

constexpr uint64_t kFanSelectRegister = 0xFEC30000;
constexpr uint64_t kFanOutputRegister = 0xFEC30008;
constexpr uint32_t kFanSelectBit = 1u << 3;

constexpr std::array<FanTableRow, kFanCount> kFanTable = {{
    {kCpuFanId, strings::STR_CPU_FAN, 0},
    {kChassisFanId, strings::STR_CHA1_FAN, 1},
}};

// `stored` keeps both types of a fan side by side, while `live` holds one copy per fan, that of
// the type in use. `Publish` hands out the address of `live`, so this state must stay in place
// afterwards.
struct FanState {
  bool initialised = false;
  FanCurveSet stored[kFanCount][2];  // [fan][type A, type B]
  LiveFanTable live{};
};
platform::PerBinding<FanState> gState;

constexpr FanCurve kFullSpeedCurve = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// The defaults are set once, on the first call. Until `LoadFanCurves` has read the fan variables,
// only the full-speed curve is filled in.
FanState& State() {
  FanState& state = gState.Get();
  if (state.initialised) return state;
  const struct {
    uint32_t fanId, type;
    uint8_t fanOffAvailable;
    uint32_t minimumDuty;
  } initial[kFanCount][2] = {
      {{kCpuFanId, FAN_TYPE_A, 0, kDefaultMinimumDutyA},
       {kCpuFanId, FAN_TYPE_B, 0, kDefaultMinimumDutyB}},
      {{kChassisFanId, FAN_TYPE_A, 0, kDefaultMinimumDutyA},
       {kChassisFanId, FAN_TYPE_B, 1, kDefaultMinimumDutyB}},
  };
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    for (size_t type = 0; type < 2; ++type) {
      FanCurveSet& set = state.stored[fan][type];
      set = {};
      set.FanId = initial[fan][type].fanId;
      set.ControlType = initial[fan][type].type;
      set.FanOffAvailable = initial[fan][type].fanOffAvailable;
      set.MinimumDuty = initial[fan][type].minimumDuty;
      set.Curves[kCurveFull] = kFullSpeedCurve;
    }
  }
  state.initialised = true;
  return state;
}

// An unknown id maps to the CPU fan, so callers must check the id before they index with it.
size_t FanIndex(uint32_t fanId) { return fanId == kChassisFanId ? 1 : 0; }
size_t TypeIndex(uint32_t type) { return type == FAN_TYPE_B ? 1 : 0; }

HWM_REGISTER_PROTOCOL* Monitor() {
  return platform::LocateProtocol<HWM_REGISTER_PROTOCOL>(HWM_REGISTER_PROTOCOL_GUID);
}

// Without the register protocol the write is dropped silently, so the programming functions have
// no status to report.
void Write(uint8_t bank, uint8_t index, uint8_t value) {
  if (HWM_REGISTER_PROTOCOL* hwm = Monitor(); hwm != nullptr && hwm->WriteRegister != nullptr)
    hwm->WriteRegister(bank, index, value);
}

// Gives 0 when the protocol is absent; read-modify-write steps then start from 0, but their write
// is dropped as well.
uint8_t Read(uint8_t bank, uint8_t index) {
  uint8_t value = 0;
  if (HWM_REGISTER_PROTOCOL* hwm = Monitor(); hwm != nullptr && hwm->ReadRegister != nullptr)
    hwm->ReadRegister(bank, index, &value);
  return value;
}

// Register indexes of fan n (1 or 2).
uint8_t Bank0(uint8_t fan, uint8_t base) { return static_cast<uint8_t>(base + 8 * (fan - 1)); }
// Fans are counted from 1 and lie 16 registers apart in bank 2, against 8 in bank 0. For fan 2,
// 0x60 in bank 0 becomes 0x68 and 0x11 in bank 2 becomes 0x21.
uint8_t Bank2(uint8_t fan, uint8_t base) { return static_cast<uint8_t>(base + 16 * (fan - 1)); }

constexpr uint8_t kStopControl = 0x60, kStartTemperature = 0x61, kFullTemperature = 0x62,
                  kStartDuty = 0x63, kFirstSlope = 0x64, kSlopeReserved = 0x65;
constexpr uint8_t kBreakTemperature = 0x10, kSecondSlope = 0x11, kClear13 = 0x13, kClear15 = 0x15,
                  kClear19 = 0x19;
constexpr uint8_t kAutoControlBase = 0x14, kTakeSettings = 0x0A;
constexpr uint8_t kBit7 = 0x80;
constexpr uint8_t kNeverStop = 0x80;

// Sets bit 7 of register 0x15 for fan 1 or 0x16 for fan 2 and keeps the other bits.
void AutomaticOn(uint8_t fan) {
  const uint8_t index = static_cast<uint8_t>(kAutoControlBase + fan);
  Write(0, index, static_cast<uint8_t>(Read(0, index) | kBit7));
}

// The chip takes the new settings on a rising and falling bit 7.
void Pulse() {
  Write(0, kTakeSettings, static_cast<uint8_t>(Read(0, kTakeSettings) | kBit7));
  Write(0, kTakeSettings, static_cast<uint8_t>(Read(0, kTakeSettings) & ~kBit7));
}

void ClearSecondSegmentTail(uint8_t fan) {
  Write(2, Bank2(fan, kClear15), 0);
  Write(2, Bank2(fan, kClear19), 0);
}

// An offset past the end reads as 0, so an empty or short buffer never leads to a read outside it.
uint8_t Byte(std::span<const uint8_t> buffer, size_t offset) {
  return offset < buffer.size() ? buffer[offset] : 0;
}

// A profile byte outside the four profiles counts as Standard.
uint32_t ProfileFromVento(uint8_t mode, uint8_t profile) {
  // Full speed is recorded in the mode byte, so it is tested first; the profile byte may still
  // hold the profile chosen before.
  if (mode == VENTO_FULL_SPEED) return FAN_PROFILE_FULL_SPEED;
  return profile <= FAN_PROFILE_MANUAL ? profile : FAN_PROFILE_STANDARD;
}

struct Calibration {
  bool haveData = false;
  uint8_t data[kFanCount] = {};
  uint32_t flags[kFanCount] = {};
};

// The two variables are read independently, and each counts only if its size is exactly right.
// Reading into local buffers first keeps a failed or short read from leaving partial values in the
// result.
Calibration ReadCalibration() {
  Calibration result;
  UINTN size = sizeof(result.data);
  uint8_t data[kFanCount] = {};
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(
          const_cast<char16_t*>(u"FanCalibrateData"),
          const_cast<EFI_GUID*>(&FAN_CALIBRATE_DATA_GUID), nullptr, &size, data)) &&
      size == sizeof(data)) {
    result.haveData = true;
    std::memcpy(result.data, data, sizeof(data));
  }
  uint32_t flags[kFanCount] = {};
  size = sizeof(flags);
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(const_cast<char16_t*>(u"FanCalibrateFlag"),
                                                         const_cast<EFI_GUID*>(&kBoardSetupGuid),
                                                         nullptr, &size, flags)) &&
      size == sizeof(flags))
    std::memcpy(result.flags, flags, sizeof(flags));
  return result;
}

struct Detection {
  bool read = false;
  uint8_t bytes[7] = {};
};

Detection ReadDetection() {
  Detection result;
  UINTN size = sizeof(result.bytes);
  result.read = !EFI_ERROR(platform::RuntimeServices().GetVariable(
                    const_cast<char16_t*>(u"SetupHWMFeatures"),
                    const_cast<EFI_GUID*>(&kBoardSetupGuid), nullptr, &size, result.bytes)) &&
                size == sizeof(result.bytes);
  return result;
}

// The calibrated minimum duty of the chosen type, or the type's default.
uint32_t MinimumDuty(const Calibration& calibration, size_t fan, size_t type) {
  // A flag of 1 means the fan was calibrated as type B and 2 as type A, so a minimum measured for
  // one type is not used for the other. A calibrated 40 % gives duty 102.
  const uint32_t calibratedFor = type == 1 ? 1 : 2;
  if (calibration.flags[fan] == calibratedFor && calibration.haveData)
    return PercentToDuty(calibration.data[fan]);
  return type == 1 ? kDefaultMinimumDutyB : kDefaultMinimumDutyA;
}

// The config bytes hold five temperatures and then four duties; the fifth duty is fixed at 255.
// For the chassis fan's type B, the temperatures are bytes 27 to 31 and the duties 32 to 35. Turbo
// and Silent keep the duties and move only the temperatures: with offsets of 5, a Standard point
// at 40 lies at 35 for Turbo and 45 for Silent.
void BuildAutomaticCurves(FanCurveSet& set, std::span<const uint8_t> config, size_t fan,
                          size_t type) {
  FanCurve standard{};
  const size_t at = kStandardCurve[fan][type];
  for (size_t i = 0; i < 5; ++i) standard.T[i] = Byte(config, at + i);
  for (size_t i = 0; i < 4; ++i) standard.D[i] = Byte(config, at + 5 + i);
  standard.D[4] = 255;
  FanCurve turbo = standard;
  FanCurve silent = standard;
  for (size_t i = 0; i < 5; ++i) {
    turbo.T[i] = standard.T[i] - Byte(config, kTurboOffsets[type] + i);
    silent.T[i] = standard.T[i] + Byte(config, kSilentOffsets[type] + i);
  }
  set.Curves[CurveOfProfile(gui::widgets::FAN_PROFILE_STANDARD)] = standard;
  set.Curves[CurveOfProfile(gui::widgets::FAN_PROFILE_TURBO)] = turbo;
  set.Curves[CurveOfProfile(gui::widgets::FAN_PROFILE_SILENT)] = silent;
}

// The lowest point comes from the set itself, so `MinimumDuty` must be settled before this call.
// `Vento` keeps duties in percent and they are converted here, unlike the config duties, which are
// used as they are. The top point is fixed at temperature 75 and duty 255.
void BuildManualCurve(FanCurveSet& set, std::span<const uint8_t> vento, const VentoLayout& at,
                      size_t type) {
  FanCurve& manual = set.Curves[FAN_CURVE_MANUAL];
  const bool b = type == 1;
  manual.T[0] = set.LowestTemperature;
  manual.T[1] = Byte(vento, b ? at.t1b : at.t1a);
  manual.T[2] = Byte(vento, b ? at.t2b : at.t2a);
  manual.T[3] = Byte(vento, at.t3);
  manual.T[4] = kManualTopTemperature;
  manual.D[0] = set.MinimumDuty;
  manual.D[1] = PercentToDuty(Byte(vento, b ? at.d1b : at.d1a));
  manual.D[2] = PercentToDuty(Byte(vento, b ? at.d2b : at.d2a));
  manual.D[3] = PercentToDuty(Byte(vento, at.d3));
  manual.D[4] = 255;
}

// An explicit type in the mode byte wins. Automatic and full speed name no type, so the detection
// byte decides; if it could not be read, the result is type A.
size_t ChosenType(std::span<const uint8_t> vento, const Detection& detection, size_t fan) {
  const uint8_t mode = Byte(vento, kVento[fan].mode);
  if (mode == VENTO_TYPE_B) return 1;
  if ((mode == VENTO_AUTOMATIC || mode == VENTO_FULL_SPEED) && detection.read &&
      detection.bytes[kDetectionByte[fan]] == 1)
    return 1;
  return 0;
}

// The interface is the live table itself, not a copy, so later edits by `SelectFanCurveSet` and
// `ApplyFanSetting` are visible to whoever located it. The null handle makes the firmware create a
// new one.
EFI_STATUS Publish(LiveFanTable& live) {
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(
      &handle, const_cast<EFI_GUID*>(&FAN_CURVE_TABLE_PROTOCOL_GUID), EFI_NATIVE_INTERFACE,
      live.data());
}

uint8_t AsByte(uint32_t value) { return static_cast<uint8_t>(value); }

// The fan variables' conversions round by adding a half and truncating, in single precision;
// stored curves depend on exactly that.
uint32_t AddHalfAndTruncate(float value) {
  return static_cast<uint32_t>(value + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace

const std::array<FanTableRow, kFanCount>& FanTable() { return kFanTable; }
LiveFanTable& LiveTable() { return State().live; }

// The pointer leads into the shared state, so writes through it change the stored set. Any type
// other than B yields the type A set.
FanCurveSet* StoredSet(uint32_t fanId, uint32_t type) {
  if (fanId != kCpuFanId && fanId != kChassisFanId) return nullptr;
  return &State().stored[FanIndex(fanId)][TypeIndex(type)];
}

// 50 % is 127.5 and becomes 128. Whole percentages from 0 to 100 survive the way to a duty and
// back.
uint32_t PercentToDuty(uint32_t percent) {
  return AddHalfAndTruncate(static_cast<float>(percent) * 255.0f / 100.0f);
}

// Duties are finer than percentages, so the way back can shift them: 129 becomes 51 %, which
// converts to 130.
uint32_t DutyToPercent(uint32_t duty) {
  return AddHalfAndTruncate(static_cast<float>(duty) * 100.0f / 255.0f);
}

// The slope is in eighths of a duty step per degree, with the whole part above the low three bits.
// From 40 degrees at 51 to 60 degrees at 102 it is 2.55, giving 2 * 8 + 4 = 20. Falling segments
// clamp to 0 and steep ones to 0x7F, the value also used when the temperatures do not rise, which
// avoids a division by zero.
uint8_t SegmentSlope(int32_t t1, int32_t d1, int32_t t2, int32_t d2) {
  if (t2 <= t1) return 0x7F;
  const int64_t rise = static_cast<int64_t>(d2) - d1;
  const int64_t run = static_cast<int64_t>(t2) - t1;
  const int64_t q = rise * 1000 / run;
  const int64_t value = ((rise / run) * 8) | ((q % 1000) / 125);
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 0x7F));
}

// The first pass raises points to their floors, and the caps then run from the top down because
// each depends on the point above it. With a lowest of 20, points 1 to 4 at 70, 60, 90, 75 become
// 55, 60, 75, 75. For a lowest of up to 65 the floors keep the subtractions from going below zero
// and point 1 from falling under the lowest.
void NormalizeManualCurve(FanCurve& curve, uint32_t lowest) {
  curve.T[0] = lowest;
  for (uint32_t i = 1; i < 5; ++i) curve.T[i] = std::max(curve.T[i], lowest + 5 * (i - 1));
  curve.T[4] = std::min(curve.T[4], kManualTopTemperature);
  curve.T[3] = std::min(curve.T[3], curve.T[4]);
  curve.T[2] = std::min(curve.T[2], curve.T[3] - 5);
  curve.T[1] = std::min(curve.T[1], curve.T[2] - 5);
}

// Works in place: the first five values are temperatures and become x, the last five are duties
// and become y, measured downward from the top. On 495 by 246, temperature 50 gives x 248 and duty
// 51, which is 20 %, gives y 197.
void CurveToGraphPoints(uint32_t values[10], uint32_t width, uint32_t height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  for (size_t i = 0; i < 5; ++i)
    values[i] = AddHalfAndTruncate(w * static_cast<float>(values[i]) / 100.0f);
  for (size_t i = 5; i < 10; ++i) {
    const float p = static_cast<float>(DutyToPercent(values[i]));
    values[i] = AddHalfAndTruncate(h - p * h / 100.0f);
  }
}

// Undoes `CurveToGraphPoints` for a graph of 495 by 246 only; points scaled to another size would
// give wrong temperatures and duties. There, x 248 returns to 50 and y 197 to duty 51.
void GraphPointsToCurve(uint32_t values[10]) {
  constexpr float kWidth = 495.0f, kHeight = 246.0f;
  for (size_t i = 0; i < 5; ++i)
    values[i] = AddHalfAndTruncate(static_cast<float>(values[i]) * 100.0f / kWidth);
  for (size_t i = 5; i < 10; ++i) {
    const float y = static_cast<float>(values[i]);
    const uint32_t p = AddHalfAndTruncate((kHeight - y) * 100.0f / kHeight);
    values[i] = PercentToDuty(p);
  }
}

EFI_STATUS LoadFanCurves() {
  FanState& state = State();
  const Calibration calibration = ReadCalibration();
  const Detection detection = ReadDetection();
  std::span<uint8_t> vento = CachedVariableOfSize(kVentoName, kBoardSetupGuid, kVentoBytes);
  std::span<uint8_t> config =
      CachedVariableOfSize(kVentoConfigName, kBoardSetupGuid, kVentoConfigBytes);
  state.live[0] = {};
  // Without the fan variables the sets keep what they hold; the live table is still published.
  if (!vento.empty() && !config.empty()) {
    for (size_t fan = 0; fan < kFanCount; ++fan) {
      const VentoLayout& at = kVento[fan];
      const size_t chosen = ChosenType(vento, detection, fan);
      const uint32_t profile = ProfileFromVento(vento[at.mode], vento[at.profile]);
      for (size_t type = 0; type < 2; ++type) {
        FanCurveSet& set = state.stored[fan][type];
        set.Profile = profile;
        if (fan == 0) {
          set.ControlType = FAN_TYPE_NONE;
          set.FanOff = 0;
        } else {
          set.FanOff = type == 1 ? vento[kVentoChassisFanOff] : 0;
        }
        // Only the type in use takes the calibrated or default minimum; the other keeps its own.
        // This has to precede `BuildManualCurve`, which copies the minimum into the curve's first
        // duty.
        if (type == chosen) set.MinimumDuty = MinimumDuty(calibration, fan, type);
        BuildAutomaticCurves(set, config, fan, type);
        BuildManualCurve(set, vento, at, type);
        NormalizeManualCurve(set.Curves[FAN_CURVE_MANUAL], set.LowestTemperature);
      }
      state.live[fan] = state.stored[fan][chosen];
    }
  } else {
    state.live[0] = state.stored[0][0];
    state.live[1] = state.stored[1][0];
  }
  return Publish(state.live);
}

// Only the chassis fan has a select bit to switch; for the CPU fan just the live entry changes.
// The monitor's curve registers are not touched here.
void SelectFanCurveSet(uint32_t fanId, uint32_t type) {
  if (fanId != kCpuFanId && fanId != kChassisFanId) return;
  if (fanId == kChassisFanId) {
    if (type == 0) {
      platform::MmioWrite32(kFanSelectRegister,
                            platform::MmioRead32(kFanSelectRegister) & ~kFanSelectBit);
    } else if (type == 1) {
      platform::MmioWrite32(kFanSelectRegister,
                            platform::MmioRead32(kFanSelectRegister) | kFanSelectBit);
      platform::MmioWrite32(kFanOutputRegister,
                            platform::MmioRead32(kFanOutputRegister) & ~kFanSelectBit);
    }
  }
  State().live[FanIndex(fanId)] = *StoredSet(fanId, type);
}

void ApplyFanSetting(uint32_t fanId, uint32_t profile, const FanCurve* curve, uint32_t type,
                     uint8_t fanOff) {
  if (fanId != kCpuFanId && fanId != kChassisFanId) return;
  std::span<uint8_t> vento = CachedVariableOfSize(kVentoName, kBoardSetupGuid, kVentoBytes);
  // Without the cached variable nothing happens at all: neither the live table nor the chip is
  // changed.
  if (vento.empty()) return;
  FanState& state = State();
  const size_t fan = FanIndex(fanId);
  const VentoLayout& at = kVento[fan];
  // `LoadFanCurves` leaves the CPU fan's sets without a control type. Marking the set as type A
  // here makes `ProgramFanProfile` choose the two-slope curve for it.
  if (fan == 0 && type == FAN_TYPE_NONE) {
    state.stored[0][0].ControlType = FAN_TYPE_A;
    type = FAN_TYPE_A;
  }
  const size_t typeIndex = type != FAN_TYPE_A ? 1 : 0;
  const bool b = typeIndex == 1;
  FanCurveSet& live = state.live[fan];
  FanCurveSet& stored = state.stored[fan][typeIndex];
  if (profile != FAN_PROFILE_FULL_SPEED)
    vento[at.mode] = type != FAN_TYPE_A ? VENTO_TYPE_B : VENTO_TYPE_A;
  live.Profile = profile;
  // A manual profile without a curve skips this block, and the manual curve already stored is the
  // one programmed below.
  if (profile == FAN_PROFILE_MANUAL && curve != nullptr) {
    if (fan == 1 && type != FAN_TYPE_A) {
      vento[kVentoChassisFanOff] = fanOff;
      live.FanOff = fanOff;
    }
    stored.Curves[FAN_CURVE_MANUAL] = *curve;
    live.Curves[FAN_CURVE_MANUAL] = *curve;
    vento[at.profile] = FAN_PROFILE_MANUAL;
    // Only points 1 to 3 are saved; `BuildManualCurve` derives the first and last again on
    // loading.
    vento[b ? at.t1b : at.t1a] = AsByte(curve->T[1]);
    vento[b ? at.t2b : at.t2a] = AsByte(curve->T[2]);
    vento[at.t3] = AsByte(std::min(curve->T[3], kManualTopTemperature));
    // The first duty is raised to the fan's minimum before it is saved: with a minimum of 153, a
    // duty of 100 is stored as 60 %.
    vento[b ? at.d1b : at.d1a] = AsByte(DutyToPercent(std::max(curve->D[1], live.MinimumDuty)));
    vento[b ? at.d2b : at.d2a] = AsByte(DutyToPercent(curve->D[2]));
    const uint32_t top = DutyToPercent(curve->D[3]);
    // A third duty below the minimum is saved as 100 %, not as the minimum: with a minimum of 153,
    // 120 becomes 100 while 204 becomes 80.
    vento[at.d3] = AsByte(curve->D[3] >= live.MinimumDuty && top <= 100 ? top : 100);
  } else if (profile < FAN_PROFILE_MANUAL) {
    vento[at.profile] = AsByte(profile);
  } else if (profile == FAN_PROFILE_FULL_SPEED) {
    // The profile byte is left alone, so `Vento` still holds the previous profile beside the
    // full-speed mode.
    vento[at.mode] = VENTO_FULL_SPEED;
  }
  const uint8_t offArgument = fan == 1 && type != FAN_TYPE_A ? fanOff : 0;
  // The register helpers count fans from 1, the arrays from 0.
  ProgramFanProfile(static_cast<uint8_t>(fan + 1), stored, profile, offArgument);
}

void ProgramFanProfile(uint8_t fan, const FanCurveSet& set, uint32_t profile, uint8_t fanOff) {
  if (profile < FAN_PROFILE_MANUAL) {
    const FanCurve& c = set.Curves[CurveOfProfile(static_cast<int32_t>(profile))];
    if (set.ControlType == FAN_TYPE_A)
      ProgramTwoSlopeCurve(fan, AsByte(c.T[0]), AsByte(c.T[1]), AsByte(c.T[2]), AsByte(c.D[0]),
                           AsByte(c.D[1]));
    else
      ProgramSingleSlopeCurve(fan, AsByte(c.T[0]), AsByte(c.T[1]), AsByte(c.D[0]));
  } else if (profile == FAN_PROFILE_MANUAL) {
    const FanCurve& manual = set.Curves[FAN_CURVE_MANUAL];
    ProgramManualCurve(fan, manual);
    // With fan-off chosen, the chassis fan's stop temperature is the manual curve's first
    // programmed point. `ProgramManualCurve` does not write the stop register, so it is set here
    // in both cases.
    const uint8_t stop = fan == 2 && fanOff == 1 ? AsByte(manual.T[1]) : kNeverStop;
    Write(0, Bank0(fan, kStopControl), stop);
  } else if (profile == FAN_PROFILE_FULL_SPEED) {
    SetFanFullSpeed(fan);
  }
}

void ProgramTwoSlopeCurve(uint8_t fan, uint8_t startT, uint8_t breakT, uint8_t fullT,
                          uint8_t startD, uint8_t breakD) {
  // The second slope is cleared first and gets its value with bit 7 only after the other curve
  // registers are written.
  Write(2, Bank2(fan, kSecondSlope), 0);
  Write(0, Bank0(fan, kStopControl), kNeverStop);
  Write(0, Bank0(fan, kStartTemperature), startT);
  Write(0, Bank0(fan, kFullTemperature), fullT);
  Write(0, Bank0(fan, kStartDuty), startD);
  const uint8_t s1 = SegmentSlope(startT, startD, breakT, breakD);
  Write(0, Bank0(fan, kFirstSlope), s1 & 0x7F);
  Write(0, Bank0(fan, kSlopeReserved), 0);
  Write(2, Bank2(fan, kBreakTemperature), breakT);
  Write(2, Bank2(fan, kClear13), 0);
  const uint8_t s2 = SegmentSlope(breakT, breakD, fullT, 255);
  // The register takes the change from the first slope, not the second slope itself. With slopes
  // of 20 and 122 the change is 102, or 0x66, and with bit 7 it is written as 0xE6.
  Write(2, Bank2(fan, kSecondSlope), static_cast<uint8_t>((s2 - s1) | kBit7));
  ClearSecondSegmentTail(fan);
  AutomaticOn(fan);
  Pulse();
}

// One line from the start point up to duty 255 at `fullT`; the second slope stays 0, without bit
// 7. From 40 degrees at 153 to 70 degrees the slope is 3.4, written as 27.
void ProgramSingleSlopeCurve(uint8_t fan, uint8_t startT, uint8_t fullT, uint8_t startD) {
  Write(0, Bank0(fan, kStopControl), kNeverStop);
  Write(0, Bank0(fan, kStartTemperature), startT);
  Write(0, Bank0(fan, kFullTemperature), fullT);
  Write(0, Bank0(fan, kStartDuty), startD);
  const uint8_t s = SegmentSlope(startT, startD, fullT, 255);
  Write(0, Bank0(fan, kFirstSlope), s & 0x7F);
  Write(0, Bank0(fan, kSlopeReserved), 0);
  Write(2, Bank2(fan, kSecondSlope), 0);
  ClearSecondSegmentTail(fan);
  AutomaticOn(fan);
  Pulse();
}

void ProgramManualCurve(uint8_t fan, const FanCurve& m) {
  const auto t1 = static_cast<int32_t>(m.T[1]), t2 = static_cast<int32_t>(m.T[2]),
             t3 = static_cast<int32_t>(m.T[3]);
  const auto d1 = static_cast<int32_t>(m.D[1]), d2 = static_cast<int32_t>(m.D[2]),
             d3 = static_cast<int32_t>(m.D[3]);
  uint8_t s1 = SegmentSlope(t1, d1, t2, d2);
  const uint8_t s2 = SegmentSlope(t2, d2, t3, d3);
  uint8_t change = 0;
  // When the second segment is flatter than the first, both are replaced by one line from point 1
  // to point 3. Points 40/51, 50/153 and 70/204 have slopes 81 and 20, so the single slope 40 is
  // used with no change at the middle point. With rising temperatures the change is thus never
  // negative.
  if (s1 > s2 && t3 > t1)
    s1 = SegmentSlope(t1, d1, t3, d3);
  else
    change = static_cast<uint8_t>(s2 - s1);
  Write(2, Bank2(fan, kSecondSlope), 0);
  Write(0, Bank0(fan, kStartTemperature), AsByte(m.T[1]));
  Write(0, Bank0(fan, kFullTemperature), AsByte(m.T[3]));
  Write(0, Bank0(fan, kStartDuty), AsByte(m.D[1]));
  const uint8_t slopeIndex = Bank0(fan, kFirstSlope);
  // `s1` is at most 0x7F, so bit 7 of the register keeps the value it had.
  Write(0, slopeIndex, static_cast<uint8_t>((Read(0, slopeIndex) & kBit7) | s1));
  Write(2, Bank2(fan, kBreakTemperature), AsByte(m.T[2]));
  Write(2, Bank2(fan, kClear13), 0);
  Write(2, Bank2(fan, kSecondSlope), static_cast<uint8_t>(change | kBit7));
  ClearSecondSegmentTail(fan);
  AutomaticOn(fan);
  // The pulse comes last, because it is what makes the chip take the registers written above.
  Pulse();
}

// Works through the start duty of 255 and a cleared second slope; the temperature registers and
// the first slope keep their earlier values.
void SetFanFullSpeed(uint8_t fan) {
  Write(0, Bank0(fan, kStopControl), kNeverStop);
  Write(0, Bank0(fan, kStartDuty), 0xFF);
  Write(2, Bank2(fan, kSecondSlope), 0);
  ClearSecondSegmentTail(fan);
}

EFI_STATUS RequestFanCalibration() {
  // A null handle has the firmware create a new one, so a second request does not collide with the
  // first, as it would on the same handle.
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(
      &handle, const_cast<EFI_GUID*>(&FAN_CALIBRATION_REQUEST_PROTOCOL_GUID), EFI_NATIVE_INTERFACE,
      nullptr);
}

}  // namespace features::fans
