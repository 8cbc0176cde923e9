// The stored layout of one fan's curves, as the fan service keeps them and hands them to other
// drivers; the fan graph holds a copy whose points are already graph pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gui::widgets {

enum FAN_PROFILE : int32_t {
  FAN_PROFILE_STANDARD = 0,
  FAN_PROFILE_SILENT = 1,
  FAN_PROFILE_TURBO = 2,
  FAN_PROFILE_MANUAL = 3,
  FAN_PROFILE_FULL_SPEED = 4,
};

inline constexpr size_t FAN_CURVE_POINTS = 5;

// Point i is (T[i], D[i]).
struct FanCurve {
  uint32_t T[FAN_CURVE_POINTS];
  uint32_t D[FAN_CURVE_POINTS];
};
static_assert(sizeof(FanCurve) == 40);

struct FanCurveSet {
  uint32_t FanId;
  uint32_t Profile;
  uint32_t ControlType;
  uint8_t FanOffAvailable;
  uint8_t FanOff;
  uint8_t Reserved[2];
  FanCurve Curves[5];  // Standard, Turbo, Silent, Full Speed, Manual
  uint32_t LowestTemperature;
  uint32_t MinimumDuty;
};
static_assert(sizeof(FanCurveSet) == 224);
static_assert(offsetof(FanCurveSet, Curves) == 16);
static_assert(offsetof(FanCurveSet, LowestTemperature) == 216);

inline constexpr size_t FAN_CURVE_MANUAL = 4;

// The curve of a profile: the curves are not stored in profile order.
inline constexpr size_t CurveOfProfile(int32_t profile) {
  switch (profile) {
    case FAN_PROFILE_SILENT:
      return 2;
    case FAN_PROFILE_TURBO:
      return 1;
    case FAN_PROFILE_MANUAL:
      return 4;
    case FAN_PROFILE_FULL_SPEED:
      return 3;
    default:
      return 0;
  }
}

}  // namespace gui::widgets
