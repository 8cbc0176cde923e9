// What the text editors ask of the firmware's cursor service while they are edited: show its
// input window in a mode (3 text, 1 decimal digits, 2 hexadecimal digits), hide it again, and
// whether the user is pressing (dragging) the window. The glue that owns the window installs
// these; without it, or without the service, they do nothing.
#pragma once

#include <cstdint>

namespace gui::widgets {

enum EDITOR_INPUT_MODE : int32_t {
  EDITOR_INPUT_NONE = 0,
  EDITOR_INPUT_DECIMAL = 1,
  EDITOR_INPUT_HEX = 2,
  EDITOR_INPUT_TEXT = 3,
};

struct EDITOR_CURSOR_HOOKS {
  void (*show)(int32_t mode) = nullptr;
  void (*hide)() = nullptr;
  bool (*windowPressed)() = nullptr;
};

// The hooks stay the caller's; none removes them.
void SetEditorCursorHooks(const EDITOR_CURSOR_HOOKS* hooks);
void ShowCursorForEditor(int32_t mode);
void HideCursorForEditor();
bool CursorWindowPressed();

}  // namespace gui::widgets
