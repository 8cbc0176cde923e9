// The engine's copy of the ACPI boot graphics resource table that describes the logo it drew,
// and the key under which that table is installed.
#pragma once

#include <array>

#include "platform/uefi/Base.h"

inline constexpr size_t kBootLogoTableSize = 56;
inline constexpr size_t kBootLogoChecksumOffset = 9;
inline constexpr size_t kBootLogoStatusOffset = 38;

// Remembers the table as installed; called by the logo display.
void RememberBootLogoTable(const std::array<uint8_t, kBootLogoTableSize>& table, UINTN key);

// The engine's copy of the installed table and the key of its installation; null and 0 while
// none is installed.
uint8_t* InstalledBootLogoTable();
UINTN* InstalledBootLogoKey();

// Marks the logo as no longer displayed: clears the table's status byte, keeps its checksum
// right and installs the changed table in place of the old one. Returns 0.
EFI_STATUS EFIAPI MarkBootLogoRemoved();

// Before an operating system that takes no boot logo table (a legacy boot): uninstalls the
// table; only once that succeeded are the logo image it points to and the copy freed, so that
// the copy always matches what is installed.
void RemoveBootLogoTable();
