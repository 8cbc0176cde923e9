// What the page tells the user when an editor refuses an entry: a number out of its range gets
// the "ERROR" box and the page again with the field focused; a note that would pass its nine
// lines gets the "Warning" confirmation.
#pragma once

namespace screens {

// Gives the text fields and the note editors their notices; the screens install them with
// their event callbacks.
void InstallEditorNotices();

}  // namespace screens
