// The platform's switch of its network stack. The machine's stock firmware runs its stack
// whatever the switch says; the board keeps the variable that a real board's network modules
// read, so that the update utility finds it and can turn it on.
#pragma once

namespace board {

// Creates `NetworkStackVar` (off) on a store that has none; a stored switch is left alone.
void ProvideNetworkStackSwitch();

}  // namespace board
