// The legacy group that the legacy-priority controls edit: one BBS boot option stands for a
// device type, and its group in LegacyDevOrder lists that type's devices in boot order.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/boot/BootOptions.h"
#include "forms/records/SetupControlRecord.h"

// The number of the BBS boot option whose group is being edited; none until one is chosen. A
// number rather than the record, as a new enumeration rebuilds the option list.
extern std::optional<uint16_t> gCurrentLegacyOption;

// The option gCurrentLegacyOption names; null when none is chosen or it no longer exists.
const BOOT_OPTION* CurrentLegacyOption();

// Makes the n-th visible BBS boot option (from 0, in option-list order) the one being edited;
// past the last one nothing changes.
void SelectLegacyBootOption(uint16_t n);

// For the order popup of a legacy-priority slot: the device index in the slot above (`up`) or
// below the control's own slot, inside the current option's group. A slot at the group's edge,
// or one whose next slot is disabled, gives its own index; a disabled slot gives the disabled
// marker. False, with *value untouched, when no group is being edited or the control's slot is
// not inside it.
bool GetAdjacentBbsEntry(const forms::SETUP_CONTROL_RECORD& control, bool up, uint16_t* value);
