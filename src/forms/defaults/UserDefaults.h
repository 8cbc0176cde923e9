// User defaults: a snapshot of almost every cached variable, kept in one variable (list index 3)
// and copied back into the edited cache on request.
#pragma once

#include <cstddef>

#include "forms/records/PackedGuid.h"
#include "forms/records/SetupVariableRecord.h"

namespace forms {

// The stored record: a u32 entry count, then the entries back to back, each this header
// followed by its dataSize bytes.
struct __attribute__((packed)) USER_DEFAULTS_ENTRY {
  uint32_t variableIndex;
  uint16_t dataSize;
  PackedGuid vendorGuid;
  char16_t name[kVariableNameCapacity];  // NUL-terminated, zero-filled
};
static_assert(sizeof(USER_DEFAULTS_ENTRY) == 102);
static_assert(offsetof(USER_DEFAULTS_ENTRY, dataSize) == 4);
static_assert(offsetof(USER_DEFAULTS_ENTRY, vendorGuid) == 6);
static_assert(offsetof(USER_DEFAULTS_ENTRY, name) == 22);

// Records the edited cache as the user defaults and stores them. A variable too large for the
// record's size field is left out.
void SaveUserDefaults();
// Copies the stored user defaults into the edited cache; an entry that does not fit its
// variable is skipped, and the walk stops at the first entry that leaves the record.
void RestoreUserDefaults();

}  // namespace forms
