// The graphics progress bar on the logo screen.
#pragma once

// Advances the started bar by one step and draws it while it is shown on the logo screen and
// not yet full.
void DrawProgressStep();
