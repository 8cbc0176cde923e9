// Comparing the modifier keys held with a key against the ones a key binding wants.
#pragma once

#include <cstdint>

// Shift-state bits of a key: bit 31 says the state is valid; each modifier has a bit for its
// left and one for its right key.
inline constexpr uint32_t SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t SHIFT_STATE_SHIFT = 0x00000003;
inline constexpr uint32_t SHIFT_STATE_CONTROL = 0x0000000C;
inline constexpr uint32_t SHIFT_STATE_ALT = 0x00000030;
inline constexpr uint32_t SHIFT_STATE_LOGO = 0x000000C0;

// True when the pressed state satisfies the wanted one. A wanted modifier with both its bits
// set means "either key of it"; every other bit must be equal, the valid bit aside.
bool MatchShiftState(uint32_t pressed, uint32_t wanted);
