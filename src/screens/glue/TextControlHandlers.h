// The front end's input handlers for the text-mode date, time and numeric controls: a clock
// tick re-reads a refreshing control's value unless a popup of the page is open, and a key on a
// date or time control moves between its fields or steps the selected one.
#pragma once

// Run by the setup-data-ready hook; the handlers stay in place for the rest of the boot.
void InstallTextControlHandlers();
