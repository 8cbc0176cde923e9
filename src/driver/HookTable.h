// The driver's composition of the engine's extension points.
#pragma once

#include <span>

#include "engine/hooks/HookTable.h"

std::span<const HOOK_TABLE_WORD> BuildTimeHookTable();
