#include "engine/support/ShiftState.h"

#include <initializer_list>

namespace {

// "Either key" of a pair: the wanted state names both keys, the pressed state has one of them.
// Returns false when the pressed state has neither.
bool TakeEitherKey(uint32_t pair, uint32_t& pressed, uint32_t& wanted) {
  if ((wanted & pair) != pair) return true;
  if ((pressed & pair) == 0) return false;
  pressed &= ~pair;
  wanted &= ~pair;
  return true;
}

}  // namespace

bool MatchShiftState(uint32_t pressed, uint32_t wanted) {
  pressed &= ~SHIFT_STATE_VALID;
  wanted &= ~SHIFT_STATE_VALID;
  if (pressed == wanted) return true;
  for (uint32_t pair :
       {SHIFT_STATE_SHIFT, SHIFT_STATE_CONTROL, SHIFT_STATE_ALT, SHIFT_STATE_LOGO}) {
    if (!TakeEitherKey(pair, pressed, wanted)) return false;
  }
  return pressed == wanted;
}
