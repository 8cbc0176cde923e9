// The board's boot options: the system partition of its disk and any USB stick. The stock
// platform's own options (its menus and shell) are not the board's and are taken out.
#pragma once

namespace board {

// Writes the board's options and BootOrder on the first power-on of a variable store; later
// power-ons keep what the user or the system changed.
void InstallBoardBootOptions();

}  // namespace board
