// Copies of the ACPI and SMBIOS entry points in the legacy BIOS region, for operating systems
// that look for them there, and the clearing of the ACPI copy before a legacy boot.
#pragma once

void CopyTablesToLegacyRegion();  // HOOK_BEFORE_IMAGE_START
void ClearLegacyRsdpCopy();       // HOOK_BEFORE_LEGACY_BOOT
