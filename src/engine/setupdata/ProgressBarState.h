// The progress bar's state, which the POST screen services start, step and draw. It is allocated
// zeroed when the setup data is indexed; its fields are the POST screen services' own and are
// declared with them.
#pragma once

#include "platform/Pool.h"

namespace engine {

struct PROGRESS_BAR_STATE {};

extern platform::PoolPtr<PROGRESS_BAR_STATE> gProgressBarState;

}  // namespace engine
