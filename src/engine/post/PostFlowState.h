// Requests that the power-on flow collects from hot keys and BootFlow, read between its steps.
#pragma once

#include <cstdint>

// Setup entry is requested (DEL, F2, '.', a boot-flow page, or nothing left to boot).
extern uint8_t gEnterSetupRequest;
// A BootFlow value requested during power-on (boot menu, boot once, hot-key boot, ...); 0: none.
extern uint32_t gBootFlowRequest;
// The Boot#### number of the Key#### hot key pressed; all ones: none.
extern uint64_t gHotKeyBootOption;
