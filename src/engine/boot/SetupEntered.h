// Once per boot, before setup or a boot menu opens: the modules that watch for setup entry are
// told, the setup-password hook runs (the board's row also renames the hard-drive options), and
// while setup is being entered the graphics output takes the setup screens' width. The boot menu
// and the setup screens share this one signal, so the password is asked once.
#pragma once

void SignalSetupEntered();
