// While a boot image runs: when it turns out to be a shell, the logo and graphics give way to a
// plain text console.
#pragma once

// Arms watchers for the installation of either shell interface.
void WatchForShellStart();
// Closes whichever watcher is still armed.
void CloseShellWatchers();
