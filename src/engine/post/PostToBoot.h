// The power-on-to-boot flow: the hot-key wait, the BootFlow request, then BootNext and the
// BootOrder walk, and setup when nothing boots.
#pragma once

#include "platform/uefi/Base.h"

EFI_STATUS EFIAPI RunPostToBoot();
// Ends the flow early: no request is left in BootFlow.
void EndPostFlowEarly();

// Set when the boot-flow row forbids booting: the flow only shows setup.
extern uint8_t gSkipBoot;
// True while the flow runs setup.
extern uint8_t gSetupRunning;
