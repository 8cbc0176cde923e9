/*
 * Shows a text that is read from its opcode's title string and wrapped again at each use, so a
 * changed string or width takes effect at the next height question or draw. Resize prepares a line
 * of spaces that Draw uses to clear the area before it prints the visible lines. HandleInput
 * counts ticks towards a refresh and, in the help frame, moves the scroll offset, which Draw then
 * brings back into range. The width has to be set before GetHeight or Draw is called.
 */
#include "tui/TuiWrappedText.h"

#include <algorithm>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"

namespace {

constexpr uint8_t kAttributeGrayed = 0x08;

using platform::PoolPtr;

uint8_t RefreshInterval(const TUI_CONTROL& control) {
  return static_cast<uint8_t>(
      (control.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
      forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

PoolPtr<char16_t> ReadText(const TUI_CONTROL& control) {
  const auto* op = reinterpret_cast<const uint8_t*>(control.control.ifrOpcode);
  return PoolPtr<char16_t>(
      HiiGetString(control.control.hiiHandle, forms::ifr::GetTitleStringId(op), nullptr));
}

EFI_STATUS Init(TUI_OBJECT* object, void* controlRecord) {
  EFI_STATUS status = TuiControlInit(object, controlRecord);
  if (EFI_ERROR(status)) return status;
  TUI_WRAPPED_TEXT* text = AsWrappedText(object);
  // Only the first colour output gets a destination. colourA starts at zero and is combined with
  // colourB when drawing, which lets the grayed state add its bit.
  uint8_t colourB = 0;
  ControlColourOutputs colours{};
  colours[0] = &colourB;
  GetControlColours(colours, GetTextColourScheme);
  text->control.colourA = 0;
  text->control.colourB = colourB;
  text->alignment = TEXT_ALIGN_LEFT;
  text->scrollOffset = 0;
  text->refreshCountdown = RefreshInterval(text->control);
  return EFI_SUCCESS;
}

EFI_STATUS Resize(TUI_CONTROL* control, uint16_t width, uint16_t height) {
  TuiControlResize(control, width, height);
  auto* text = reinterpret_cast<TUI_WRAPPED_TEXT*>(control);
  // The old line goes before the new one is allocated. If that fails, blankLine is null rather
  // than a stale pointer, and Draw skips the clearing.
  platform::FreePoolMemory(text->blankLine);
  text->blankLine = platform::MakePoolArray<char16_t>(size_t{width} + 1).release();
  if (text->blankLine == nullptr) return EFI_OUT_OF_RESOURCES;
  std::fill_n(text->blankLine, width, u' ');
  return EFI_SUCCESS;
}

// Init resets the alignment to left, so this call has to come after it. A value beyond
// TEXT_ALIGN_RIGHT is refused and the current alignment stays.
EFI_STATUS SetAlignment(TUI_CONTROL* control, uint8_t alignment) {
  if (alignment > TEXT_ALIGN_RIGHT) return EFI_INVALID_PARAMETER;
  reinterpret_cast<TUI_WRAPPED_TEXT*>(control)->alignment = alignment;
  return EFI_SUCCESS;
}

// The wrapped text and its line count; null when the text is missing or wraps to nothing.
PoolPtr<char16_t> Wrapped(const TUI_CONTROL& control, uint64_t* lines) {
  PoolPtr<char16_t> text = ReadText(control);
  *lines = 0;
  if (text == nullptr || text.get()[0] == u'\0') return nullptr;
  PoolPtr<char16_t> wrapped(WrapText(text.get(), control.width, lines));
  if (*lines == 0) return nullptr;
  return wrapped;
}

// The frame argument is for the page frames, which narrow a control to their own width less 4
// before asking; the message box asks with none.
EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height) {
  uint64_t lines = 0;
  // A missing text, an empty one and a failed wrap all end in this one error, with *height left
  // unwritten, so the caller cannot use it without checking the status.
  if (Wrapped(*control, &lines) == nullptr) return EFI_OUT_OF_RESOURCES;
  *height = static_cast<uint16_t>(lines);
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_WRAPPED_TEXT* text = AsWrappedText(object);
  TUI_CONTROL& c = text->control;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  // Only a normal or grayed control is drawn. In another state nothing on the screen or in the
  // scroll offset changes.
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (state == forms::CONDITION_GRAYOUT) c.colourA = kAttributeGrayed;
  uint64_t count = 0;
  PoolPtr<char16_t> wrapped = Wrapped(c, &count);
  if (wrapped == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint8_t attribute = c.colourB | c.colourA;
  if (text->blankLine != nullptr) {
    // Clears the full width first, because the lines printed over it may be shorter or fewer than
    // those of the previous draw.
    for (uint64_t i = 0; i < c.height; ++i)
      DrawString(c.column, c.row + i, text->blankLine, attribute);
  }
  const bool help = c.frameKind == FRAME_KIND_HELP;
  const bool overflow = help && count > c.height;
  // Holds the offset to the last full page: 12 lines in a height of 5 allow at most 7, so an
  // offset of 8 becomes 7. Outside the help frame, or when all the text fits, it returns to 0.
  text->scrollOffset = overflow ? std::min<uint16_t>(text->scrollOffset, count - c.height) : 0;
  uint64_t drawn = 0;
  char16_t* line = wrapped.get();
  for (uint64_t i = 0; i < count && drawn < c.height; ++i) {
    char16_t* end = line;
    while (*end != u'\n' && *end != u'\0') ++end;
    // Has to be noted before the line break is overwritten with a terminator, as afterwards each
    // line looks like the last. The wrapped copy is private to this draw, so it can be split in
    // place.
    const bool last = *end == u'\0';
    *end = u'\0';
    // Lines before the offset are walked over but not counted as drawn: with offset 3 and height
    // 5, the lines with index 3 to 7 land on the control's five rows.
    if (i >= text->scrollOffset) {
      DrawStringAligned(c.column, c.column + c.width, c.row + drawn, text->alignment, line,
                        attribute);
      ++drawn;
    }
    if (last) break;
    line = end + 1;
  }
  // When nothing overflows, the column just right of the control is cleared too.
  if (help && !overflow) {
    for (uint64_t i = 0; i < c.height; ++i)
      DrawString(c.column + c.width, c.row + i, u" ", attribute);
  }
  text->linesShown = static_cast<uint16_t>(std::min<uint64_t>(drawn, count));
  // With height 0 the last row would come out before the first, so no range is marked.
  if (c.height != 0) MarkRowsDirty(c.row, c.row + c.height - 1);
  if (overflow) FlushScreenBuffer();
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_WRAPPED_TEXT* text = AsWrappedText(object);
  if (event->actionType == INPUT_ACTION_TICK) {
    // A zero countdown means no refresh was asked for. With an interval of 3, two ticks return
    // UNSUPPORTED and the third reloads the countdown and returns SUCCESS, the sign that a refresh
    // is due.
    if (text->refreshCountdown == 0) return EFI_UNSUPPORTED;
    if (--text->refreshCountdown != 0) return EFI_UNSUPPORTED;
    text->refreshCountdown = RefreshInterval(text->control);
    return EFI_SUCCESS;
  }
  if (event->actionType != INPUT_ACTION_KEY || text->control.frameKind != FRAME_KIND_HELP) {
    return EFI_UNSUPPORTED;
  }
  // The scroll keys stay on offer to the other objects after scrolling.
  const uint64_t code = MapKeyToAction(event->action.key, MapKeyByTable);
  if (code == KEYCODE_K && text->scrollOffset > 0) {
    --text->scrollOffset;
    Draw(object);
  } else if (code == KEYCODE_M) {
    // The offset is raised without a check because Draw limits it to the text's end.
    ++text->scrollOffset;
    Draw(object);
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TuiControlDestroy(object, 0);
  if (freeRecord == 0) return EFI_SUCCESS;
  platform::FreePoolMemory(AsWrappedText(object)->blankLine);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

}  // namespace

// The base slots come first and in the base's order, so code that knows only a popup or a control
// can call through this table. The two UNSUPPORTED stubs mean the text takes neither focus nor a
// notify function.
const TUI_WRAPPED_TEXT_METHODS TUI_WRAPPED_TEXT_METHODS_TABLE = {
    .base =
        {
            .control =
                {
                    .object =
                        {
                            .Create = TuiWrappedTextCreate,
                            .Destroy = Destroy,
                            .Init = Init,
                            .Draw = Draw,
                            .HandleInput = HandleInput,
                            .SetNotify = TuiReturnUnsupported<TUI_OBJECT*, void*,
                                                              TUI_NOTIFY_FUNCTION, void*>,
                        },
                    .SetFocus = TuiReturnUnsupported<TUI_CONTROL*, uint8_t>,
                    .MoveTo = TuiControlMoveTo,
                    .Resize = Resize,
                    .SetColors = TuiControlSetColors,
                },
            .GetHeight = GetHeight,
        },
    .SetAlignment = SetAlignment,
};

EFI_STATUS TuiWrappedTextCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_WRAPPED_TEXT), TuiControlCreate,
                          &TUI_WRAPPED_TEXT_METHODS_TABLE.base.control.object);
}
