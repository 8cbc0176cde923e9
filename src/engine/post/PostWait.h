// The power-on waits: the setup time-out during which hot keys are read, and the wait for any
// key under a message.
#pragma once

#include <cstdint>

// Tenths of a second; this value waits until a request comes.
inline constexpr uint16_t kWaitWithoutLimit = 0xFFFF;

// The setup time-out (seconds, in the setup variables) as tenths: 0xFFFF stays without limit,
// 6553 seconds and more become 0xFFFE. A missing time-out is written back as 10 seconds.
uint16_t SetupTimeoutTenths();

// Polls until the time-out passes or a setup or boot-flow request exists.
void WaitForHotKeys(uint16_t tenths, void (*poll)());

// Waits until a key is pressed on the console input.
void WaitForAnyKey();
