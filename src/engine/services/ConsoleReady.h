// The one-time signal of the platform's console-ready event group, given as soon as a console
// input exists.
#pragma once

void SignalConsoleReady();  // HOOK_DRAW_POST_LOGO, HOOK_TEXT_POST_SCREEN_SHOWN
