/*
 * Forwards show, hide and press queries to one shared set of function pointers, where a null
 * pointer makes the call do nothing or answer false.
 */
#include "gui/widgets/EditorCursor.h"

namespace gui::widgets {
namespace {

EditorCursorConnection gConnection;

}  // namespace

void ConnectEditorCursor(const EditorCursorConnection& connection) { gConnection = connection; }

void ShowEditorCursor(uint8_t mode) {
  if (gConnection.show != nullptr) gConnection.show(mode);
}

void HideEditorCursor() {
  if (gConnection.hide != nullptr) gConnection.hide();
}

bool EditorCursorPressed() { return gConnection.pressed != nullptr && gConnection.pressed(); }

}  // namespace gui::widgets
