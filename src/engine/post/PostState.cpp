#include "engine/post/PostState.h"

#include "platform/PerBinding.h"

namespace {

platform::PerBinding<POST_SCREEN_STATE> gPostScreenState;

}  // namespace

POST_SCREEN_STATE& PostScreenState() { return gPostScreenState.Get(); }
