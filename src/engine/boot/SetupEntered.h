// Once per boot, before setup or a boot menu opens: the modules that watch for setup entry are
// told, and the setup-password hook runs (the board's row also renames the hard-drive options).
#pragma once

void SignalSetupEntered();
