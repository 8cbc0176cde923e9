// The board's platform functions in its hook rows: the CSM setting kept consistent with Secure
// Boot at every save, the ACPI and SMBIOS entry copies in the legacy BIOS region, the save
// counter, the one-time console-ready signal, calls of the platform's services at fixed points,
// the operating system recovery loader, and two answers about the processor.
#pragma once

#include "platform/uefi/Base.h"

void PollPlatformHotKeys(void* pointer, uint64_t value);  // HOOK_POLL_HOT_KEYS
void WatchCsmPolicy();                                    // HOOK_SETUP_VARIABLES_READY
void ClearLegacyRsdpCopy();                               // HOOK_BEFORE_LEGACY_BOOT
void CopyTablesToLegacyRegion();                          // HOOK_BEFORE_IMAGE_START
void SignalConsoleReady();        // HOOK_DRAW_POST_LOGO, HOOK_TEXT_POST_SCREEN_SHOWN
void CountSave();                 // HOOK_VALUES_SAVED
void PlatformBeforeImageStart();  // HOOK_BEFORE_IMAGE_START
void PlatformImageReturned();     // HOOK_IMAGE_RETURNED
void StartOsRecoveryLoader();     // HOOK_BEFORE_IMAGE_START
void PlatformSetupEntry();        // HOOK_SETUP_PASSWORD

// For the front end: the processor's type code (low four bits) and flag (bit 7).
EFI_STATUS GetCpuTypeCode(uint8_t* type, uint8_t* flag);
bool IsCpuFamily17hModel08h();

// What the save watcher applies to Setup (byte 422 the user's choice, 423 the state in force)
// given SecureBootSetup's first byte and whether ForceCsmEnable exists.
void ApplyCsmPolicy(uint8_t* setup, uint64_t setupSize, uint8_t secureBoot, bool forceCsm);
