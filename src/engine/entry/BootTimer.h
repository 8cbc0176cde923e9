// The engine's boot timer: an event that a board build may arm for the boot, stopped before an
// image starts.
#pragma once

#include "platform/uefi/Base.h"

EFI_EVENT& BootTimer();
// Default of the before-image-start hook: cancels and closes the boot timer when there is one.
void StopBootTimer();
