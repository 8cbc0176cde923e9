// The engine's instance of the POST screen interface and the state it reports.
#pragma once

#include "engine/post/PostScreenProtocol.h"

// The phase of the power-on flow.
extern uint32_t gPostPhase;

// The interface the entry installs. The front end swaps some of its slots while it runs.
POST_SCREEN_PROTOCOL& EnginePostScreen();
