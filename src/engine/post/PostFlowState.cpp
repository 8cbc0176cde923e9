#include "engine/post/PostFlowState.h"

uint8_t gEnterSetupRequest = 0;
uint32_t gBootFlowRequest = 0;
uint64_t gHotKeyBootOption = UINT64_MAX;
