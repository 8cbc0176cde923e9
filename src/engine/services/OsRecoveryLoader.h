// The platform's operating system recovery service: it is told when setup is entered, and when
// it asks for a recovery the boot manager of the folder it names is started from the first
// fixed disk that has it.
#pragma once

void PlatformSetupEntry();     // HOOK_SETUP_PASSWORD
void StartOsRecoveryLoader();  // HOOK_BEFORE_IMAGE_START
