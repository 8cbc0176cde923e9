// Functions the board's hook table links into the engine's flow, each at its hook.
#pragma once

// HOOK_LEGACY_BOOT_RETURNED: forgets the last legacy boot (LastBoot).
void DeleteLastBoot();
// HOOK_LEGACY_BOOT_RETURNED: a legacy boot of BootCurrent's group failed on its first device;
// the legacy BIOS is asked once more for each further device of the group, each time taking the
// next by BBS priority.
void RetryLegacyBootCurrent();
// HOOK_DRAW_POST_LOGO: carries out a reset the platform asked for (its reset-request record);
// does not return when there is one.
void RunPendingResetRequest();
// HOOK_SETUP_SCREEN_OPENED: clears bit 1 of CMOS byte 0x84.
void ClearCmosFlagBit();
// HOOK_SETUP_SCREEN_OPENED: switches Software Settings Preservation off on the SATA drives that
// have it on.
void DisableSataSoftwareSettingsPreservation();
