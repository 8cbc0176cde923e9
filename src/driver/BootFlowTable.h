// The build-time boot-flow table: what each BootFlow value does on this board.
#pragma once

#include <span>

#include "engine/bootflow/BootFlowTable.h"

std::span<const BOOT_FLOW_ENTRY> BuildTimeBootFlowTable();
