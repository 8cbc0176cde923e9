// The engine's interface for platform modules around a boot: poll the POST hot keys, stop the
// POST key timer, freeze the hard disks' security state before an operating system runs.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID ENGINE_BOOT_SUPPORT_PROTOCOL_GUID = {
    0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

struct ENGINE_BOOT_SUPPORT_PROTOCOL {
  // Polls the hot keys once; NOT_READY when neither setup nor a boot flow is requested.
  EFI_STATUS(EFIAPI* CheckPostHotKeys)(uint8_t* setupRequested, uint32_t* bootFlowRequest);
  EFI_STATUS(EFIAPI* StopPostKeyTimer)();
  EFI_STATUS(EFIAPI* FreezeHddSecurity)();
};
static_assert(sizeof(ENGINE_BOOT_SUPPORT_PROTOCOL) == 24);

// HOOK_ENGINE_STARTED: installs the interface on a handle of its own and locates the platform's
// boot-policy record; the locate's status.
EFI_STATUS InstallBootSupportProtocol();
// The freeze of the drives' security state that the boot support offers before a boot (the
// drive-security code hands its own in when it starts watching the drives).
void UseHddSecurityFreeze(EFI_STATUS(EFIAPI* freeze)());
// The platform's boot-policy record, located again now (it may have come since the engine
// started), or null. The boot password check reads two of its bytes: the prompt may be skipped
// only while the first is nonzero, and is always shown when the second is 1.
inline constexpr size_t kBootPolicyPromptSkipByte = 0;
inline constexpr size_t kBootPolicyPromptForceByte = 69;
const uint8_t* LocateBootPolicyRecord();
