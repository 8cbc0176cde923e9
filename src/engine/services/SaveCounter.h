// The count of setup saves the platform keeps in SetUpdateCountVar.
#pragma once

void CountSave();  // HOOK_VALUES_SAVED
