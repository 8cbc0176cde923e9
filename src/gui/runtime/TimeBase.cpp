#include "gui/runtime/TimeBase.h"

#include "platform/Firmware.h"
#include "platform/Hardware.h"

namespace gui {
namespace {

constexpr uint64_t kCalibrationMicroseconds = 1000;

int HighestBit(uint64_t v) { return v == 0 ? -1 : 63 - __builtin_clzll(v); }

}  // namespace

uint64_t GetTscFrequency() {
  static const uint64_t frequency = [] {
    const uint64_t start = platform::ReadTimeStampCounter();
    platform::BootServices().Stall(kCalibrationMicroseconds);
    const uint64_t ticks = platform::ReadTimeStampCounter() - start;
    // A counter that does not move would make every division fail: one tick per ms at least.
    return ticks == 0 ? 1000 : ticks * (1000000 / kCalibrationMicroseconds);
  }();
  return frequency;
}

uint64_t TscToMilliseconds(uint64_t tsc) {
  const uint64_t f = GetTscFrequency();
  const uint64_t q = tsc / f;
  const uint64_t r = tsc % f;
  // The remainder is scaled down far enough that r × 1000 cannot overflow.
  const int shift = HighestBit(r) > 33 ? HighestBit(r) - 33 : 0;
  return q * 1000 + ((r >> shift) * 1000) / (f >> shift);
}

uint64_t NowMilliseconds() { return TscToMilliseconds(platform::ReadTimeStampCounter()); }

}  // namespace gui
