// Calls of the platform's services at fixed points of the power-on and boot flow, and two
// answers about the processor.
#pragma once

#include "platform/uefi/Base.h"

void PollPlatformHotKeys(void* pointer, uint64_t value);  // HOOK_POLL_HOT_KEYS
void PlatformBeforeImageStart();                          // HOOK_BEFORE_IMAGE_START
void PlatformImageReturned();                             // HOOK_IMAGE_RETURNED

// For the front end: the processor's type code (low four bits) and flag (bit 7).
EFI_STATUS GetCpuTypeCode(uint8_t* type, uint8_t* flag);
bool IsCpuFamily17hModel08h();
