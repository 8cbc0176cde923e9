#include "gui/widgets/EditorCursor.h"

namespace gui::widgets {
namespace {

const EDITOR_CURSOR_HOOKS* gHooks = nullptr;

}  // namespace

void SetEditorCursorHooks(const EDITOR_CURSOR_HOOKS* hooks) { gHooks = hooks; }

void ShowCursorForEditor(int32_t mode) {
  if (gHooks != nullptr && gHooks->show != nullptr) gHooks->show(mode);
}

void HideCursorForEditor() {
  if (gHooks != nullptr && gHooks->hide != nullptr) gHooks->hide();
}

bool CursorWindowPressed() {
  return gHooks != nullptr && gHooks->windowPressed != nullptr && gHooks->windowPressed();
}

}  // namespace gui::widgets
