// The runtime's clock: milliseconds from the time-stamp counter, whose rate is measured once.
#pragma once

#include <cstdint>

namespace gui {

// Counter ticks per second: measured on the first call over a 1 ms stall, then kept.
uint64_t GetTscFrequency();
// A counter reading in milliseconds, exact to the last millisecond for any 64-bit reading.
uint64_t TscToMilliseconds(uint64_t tsc);
// "Now" everywhere in the runtime.
uint64_t NowMilliseconds();

}  // namespace gui
