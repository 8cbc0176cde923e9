// The end of the road for a fault the firmware cannot recover from.
#pragma once

namespace platform::runtime {

// Reports the reason on the trace and the console, then stops this processor.
[[noreturn]] void Halt(const char* reason);

}  // namespace platform::runtime
