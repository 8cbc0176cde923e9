#include "engine/post/PostState.h"

#include "platform/PerBinding.h"

namespace {

platform::PerBinding<POST_SCREEN_STATE> gPostScreenState;
platform::PerBinding<PROGRESS_BAR_STATE> gProgressBar;

}  // namespace

POST_SCREEN_STATE& PostScreenState() { return gPostScreenState.Get(); }
PROGRESS_BAR_STATE& ProgressBarState() { return gProgressBar.Get(); }
