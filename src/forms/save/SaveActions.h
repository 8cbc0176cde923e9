// The whole-setup actions on the variable cache: save everything to storage, discard the edits
// by reading storage again, load a default cache into the edited one, and leave without saving.
// The text frame's hot keys, the special controls and the graphical screens call them.
#pragma once

#include "forms/cache/VariableCache.h"
#include "forms/save/EngineMessages.h"

namespace forms {

// Asks `confirm` first when given. Refused while a NO_SUBMIT_IF holds (its message is shown).
// Every variable is written; false when the user declined, a check refused, or a variable whose
// edited value differs from storage could not be stored.
bool SaveChanges(const ENGINE_MESSAGE_RECORD* confirm);
// Saves after "Save configuration and reset?"; a reset is then due when setup ends.
bool SaveAndReset();

// Reads every value from storage again and stores the language of setup entry. With `confirm`,
// a declined question returns the message box's answer (nonzero low byte); otherwise the status
// of telling other modules that values were discarded.
EFI_STATUS LoadPreviousValues(bool confirm, uint64_t reserved);

// Copies the defaults of every control from `defaults` into the edited cache (after `confirm`,
// when given). Drivers' interactive questions are asked for their default first; the language,
// the user defaults, drive security and the list counters are never loaded.
void LoadDefaults(VariableCacheArray& defaults, const ENGINE_MESSAGE_RECORD* confirm);
// HOOK_LOAD_DEFAULTS_REQUEST's default: `pointer` is the default cache, `value` the confirm
// record (0 for none).
void LoadDefaultsRequest(void* pointer, uint64_t value);

// After "Quit without saving?": the edits are dropped. A reset stays due only when values were
// saved earlier in this setup run. False when the user declined.
bool ExitWithoutSaving();

}  // namespace forms
