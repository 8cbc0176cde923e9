// The window of the platform's firmware mouse cursor as the text editors see it: shown while a
// text is typed, hidden when editing ends. The cursor glue connects it when the front end
// starts; unconnected, editing shows no window.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace gui {

// What a text editor is given to type: the window's input mode while it is edited.
enum EDITOR_INPUT_MODE : uint8_t {
  EDITOR_INPUT_NONE = 0,
  EDITOR_INPUT_DECIMAL = 1,
  EDITOR_INPUT_HEX = 2,
  EDITOR_INPUT_TEXT = 3,
};

}  // namespace gui

namespace gui::widgets {

struct EditorCursorConnection {
  EFI_STATUS (*show)(uint8_t mode) = nullptr;
  EFI_STATUS (*hide)() = nullptr;
  // True while a button is down on the cursor window.
  bool (*pressed)() = nullptr;
};
void ConnectEditorCursor(const EditorCursorConnection& connection);

void ShowEditorCursor(uint8_t mode);
void HideEditorCursor();
// An editor that loses the pointer to a press on the window keeps the window shown.
bool EditorCursorPressed();

}  // namespace gui::widgets
