#include <algorithm>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/conditions/ConditionState.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayedText = 0x08;
// Byte 2 of a statement header: its prompt; byte 4: its help.
constexpr size_t kHeaderPrompt = 2;
constexpr size_t kHeaderHelp = 4;

uint16_t HeaderWord(const TUI_CONTROL& control, size_t offset) {
  const auto* op = reinterpret_cast<const uint8_t*>(control.control.ifrOpcode);
  if (op == nullptr) return 0;
  return static_cast<uint16_t>(op[offset] | op[offset + 1] << 8);
}

TUI_LABEL* AsLabel(TUI_CONTROL* control) { return reinterpret_cast<TUI_LABEL*>(control); }

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_LABEL* label = AsLabel(AsControl(object));
  label->control.control.help = HeaderWord(label->control, kHeaderHelp);
  ControlColourOutputs colours{};
  colours[4] = &label->focusedColourB;
  colours[5] = &label->focusedColourA;
  colours[6] = &label->control.colourB;
  colours[7] = &label->control.colourA;
  GetControlColours(colours, GetTextColourScheme);
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_LABEL* label = AsLabel(AsControl(object));
  const TUI_CONTROL& c = label->control;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  PoolPtr<char16_t> text(HiiGetString(c.control.hiiHandle, HeaderWord(c, kHeaderPrompt), nullptr));
  if (text == nullptr) text.reset(DuplicateString(u" "));
  if (text == nullptr) return EFI_NOT_FOUND;
  const uint8_t colourA = state == forms::CONDITION_GRAYOUT ? kGrayedText : c.colourA;
  const uint8_t attribute =
      c.focused != 0 ? label->focusedColourA | label->focusedColourB : colourA | c.colourB;
  if (c.height < 2) {
    if (TextColumnsOf(text.get()) > c.width)
      text.get()[GetCharsFittingWidth(text.get(), c.width)] = 0;
    DrawString(c.column, c.row, text.get(), attribute);
  } else {
    DrawTextLines(c.column, c.row, c.width, c.height, text.get(), attribute);
  }
  MarkRowsDirty(c.row, c.row);
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  if (MapKeyToAction(event->action.key, MapKeyByTable) != KEYCODE_ENTER) return EFI_UNSUPPORTED;
  if (object->notify != nullptr)
    object->notify(object->notifyContext, object, object->notifyCookie);
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_LINE_METHODS TUI_LABEL_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiLabelCreate,
                    .Destroy = Destroy,
                    .Init = Init,
                    .Draw = Draw,
                    .HandleInput = HandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiLineSetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = TuiLineGetHeight,
};

EFI_STATUS TuiLabelCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_LABEL), &TUI_LABEL_METHODS_TABLE.control.object);
}

EFI_STATUS TuiCreateControlOf(TUI_OBJECT** object, size_t size, const TUI_OBJECT_METHODS* methods) {
  return TuiCreateDerived(object, size, TuiControlCreate, methods);
}

EFI_STATUS TuiLineSetFocus(TUI_CONTROL* control, uint8_t focus) {
  if (focus == 1 && forms::GetControlConditionState(control->control) != forms::CONDITION_NONE) {
    return EFI_UNSUPPORTED;
  }
  if (!(control->focused != 0 && focus == 1)) control->focused = focus;
  return EFI_SUCCESS;
}

uint16_t WrappedLineCount(const char16_t* text, uint64_t width) {
  if (text == nullptr || width == 0) return 1;
  uint64_t lines = 0;
  PoolPtr<char16_t> wrapped(WrapText(text, width, &lines));
  return static_cast<uint16_t>(std::clamp<uint64_t>(lines, 1, UINT16_MAX));
}

EFI_STATUS TuiLineGetHeight(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height) {
  const uint64_t frameWidth = frame != nullptr ? AsFrame(frame)->layout.width : control->width + 2u;
  PoolPtr<char16_t> text(
      HiiGetString(control->control.hiiHandle, HeaderWord(*control, kHeaderPrompt), nullptr));
  *height = WrappedLineCount(text.get(), frameWidth > 2 ? frameWidth - 2 : 1);
  return EFI_SUCCESS;
}
