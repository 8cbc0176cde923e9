// Before setup builds its screens: pages of the main form set that other pages link to are
// lifted to the top level, and a few pages are kept nested instead of listed on their own.
#pragma once

// The default of HOOK_SETUP_DATA_READY.
void PrepareSetupPages();
