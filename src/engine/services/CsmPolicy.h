// The CSM setting kept consistent with Secure Boot at every save of the setup values.
#pragma once

#include <cstdint>

void WatchCsmPolicy();  // HOOK_SETUP_VARIABLES_READY

// What the save watcher applies to Setup (byte 422 the user's choice, 423 the state in force)
// given SecureBootSetup's first byte and whether ForceCsmEnable exists.
void ApplyCsmPolicy(uint8_t* setup, uint64_t setupSize, uint8_t secureBoot, bool forceCsm);

// Whether the stored Setup says the CSM is in force.
bool CsmInForce();
