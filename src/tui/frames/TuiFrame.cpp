/*
 * Implements the frame: an owned array of controls, a window onto it from firstVisible to
 * lastVisible, and one selected index. AddControl creates controls from a class table that also
 * wires each class to its notify handler. Draw measures and lays out the window again before
 * painting, so conditions that hide or gray controls take effect there. Keys go to the selected
 * control first and only then move the selection or the window. The handlers write changed values
 * to the variable cache or switch the active page.
 */
#include "tui/frames/TuiFrame.h"

#include <algorithm>
#include <cstring>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/security/Passwords.h"
#include "engine/support/ShiftState.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/QuestionChecks.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"
#include "screens/glue/HddPasswordItems.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiPopup.h"
#include "tui/TuiWrappedText.h"
#include "tui/controls/TuiDateTime.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/controls/TuiNumeric.h"
#include "tui/controls/TuiOptionSelector.h"
#include "tui/controls/TuiOrderedList.h"
#include "tui/controls/TuiTextQuestions.h"
#include "tui/frames/PageHistory.h"
#include "tui/frames/PointerArray.h"
#include "tui/frames/TuiScreen.h"

namespace {

constexpr uint8_t kScrollBarAttribute = 0x71;
constexpr char16_t kScrollUp = u'\u25B2';
constexpr char16_t kScrollDown = u'\u25BC';
constexpr char16_t kThumbCell = u'\u2588';
constexpr char16_t kTrackCell = u'\u2591';
// The language variable is also written silently, so that the change reaches NVRAM at once.
constexpr uint32_t kLanguageVariable = 1;

// These static records are the cookies of the class table below. Controls of several classes share
// one, so a handler must read it during the notification and checks header.kind first.
NOTIFY_PAGE_RECORD gGoToPage = {{NOTIFY_GO_TO_PAGE, sizeof(NOTIFY_PAGE_RECORD)}, 0};
NOTIFY_PAGE_RECORD gTabSelected = {{NOTIFY_TAB_SELECTED, sizeof(NOTIFY_PAGE_RECORD)}, 0};
NOTIFY_VALUE_RECORD gValueChanged = {
    {NOTIFY_VALUE_CHANGED, sizeof(NOTIFY_VALUE_RECORD)}, 0, 0, 0, 0, nullptr};
NOTIFY_PASSWORD_RECORD gPasswordChanged = {
    {NOTIFY_PASSWORD_CHANGED, sizeof(NOTIFY_PASSWORD_RECORD)}, 0, 0, 0, 0, nullptr, {}};

// Gives selectable classes that need no reaction from the frame a notify function to call.
EFI_STATUS DoNothing(void*, TUI_OBJECT*, void*) { return EFI_SUCCESS; }

using forms::SETUP_CONTROL_KIND;
constexpr uint64_t Kind(SETUP_CONTROL_KIND kind) { return static_cast<uint64_t>(kind); }

// The class of every control kind a text frame shows, in lookup order.
const CONTROL_CLASS_ROW kControlClassTable[] = {
    {Kind(SETUP_CONTROL_KIND::MENU), &TUI_TAB_BAR_METHODS_TABLE.control.object, 1,
     OnMenuTabSelected, &gTabSelected},
    {Kind(SETUP_CONTROL_KIND::SUBMENU), &TUI_SUBMENU_METHODS_TABLE.control.object, 1,
     OnSubmenuSelected, &gGoToPage},
    {Kind(SETUP_CONTROL_KIND::LABEL), &TUI_LABEL_METHODS_TABLE.control.object, 1, DoNothing,
     nullptr},
    {Kind(SETUP_CONTROL_KIND::TEXT), &TUI_TEXT_METHODS_TABLE.control.object, 0, nullptr, nullptr},
    {Kind(SETUP_CONTROL_KIND::STRING), &TUI_STRING_METHODS_TABLE.control.object, 1,
     OnControlValueChanged, &gValueChanged},
    {Kind(SETUP_CONTROL_KIND::DATE), &TUI_DATE_METHODS_TABLE.control.object, 0, nullptr, nullptr},
    {Kind(SETUP_CONTROL_KIND::TIME), &TUI_TIME_METHODS_TABLE.control.object, 0, nullptr, nullptr},
    {Kind(SETUP_CONTROL_KIND::OPTION_SELECTOR), &TUI_OPTION_SELECTOR_METHODS_TABLE.control.object,
     1, OnControlValueChanged, &gValueChanged},
    {Kind(SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR),
     &TUI_OPTION_SELECTOR_METHODS_TABLE.control.object, 1, OnControlValueChanged, &gValueChanged},
    {Kind(SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT),
     &TUI_WRAPPED_TEXT_METHODS_TABLE.base.control.object, 0, nullptr, nullptr},
    {Kind(SETUP_CONTROL_KIND::NUMERIC), &TUI_NUMERIC_METHODS_TABLE.control.object, 1,
     OnControlValueChanged, &gValueChanged},
    {Kind(SETUP_CONTROL_KIND::ORDERED_LIST), &TUI_ORDERED_LIST_METHODS_TABLE.control.object, 1,
     OnControlValueChanged, &gValueChanged},
    {Kind(SETUP_CONTROL_KIND::PASSWORD), &TUI_PASSWORD_METHODS_TABLE.control.object, 1,
     OnPasswordChanged, &gPasswordChanged},
    {Kind(SETUP_CONTROL_KIND::ACTION), &TUI_ACTION_METHODS_TABLE.control.object, 1, DoNothing,
     nullptr},
    {Kind(SETUP_CONTROL_KIND::RESET_BUTTON), &TUI_RESET_BUTTON_METHODS_TABLE.control.object, 1,
     DoNothing, nullptr},
    {0, nullptr, 0, nullptr, nullptr},
};

const TUI_CONTROL_METHODS& ControlMethods(TUI_CONTROL* control) {
  return MethodsOf<TUI_CONTROL_METHODS>(&control->object);
}

bool IsControlList(const TUI_FRAME& frame) { return frame.layout.kind == FRAME_KIND_CONTROLS; }

EFI_STATUS SetFocus(TUI_CONTROL* control, uint8_t focus) {
  return ControlMethods(control).SetFocus(control, focus);
}

// Stricter than IsDisplayable: a grayed-out control is drawn and takes up rows, but cannot hold
// the selection.
bool IsFocusable(const TUI_CONTROL& control) {
  return forms::GetControlConditionState(control.control) == forms::CONDITION_NONE;
}

// A height of 0 counts as one row, so that two displayable controls do not land on the same row.
uint16_t RowsOf(const TUI_CONTROL& control) { return std::max<uint16_t>(control.height, 1); }

// The heights of the displayable controls: all of them, and those before an index.
uint32_t RowsBefore(const TUI_FRAME& frame, uint32_t end) {
  // The control at `end` is not counted and hidden ones add nothing: with heights 1, 2 (hidden)
  // and 3, end 2 gives 1 row and end 3 gives 4.
  uint32_t rows = 0;
  for (uint32_t i = 0; i < std::min(end, frame.controlCount); ++i) {
    if (IsDisplayable(*frame.controls[i])) rows += RowsOf(*frame.controls[i]);
  }
  return rows;
}

// Paints the bar in the column just right of the frame. `start` and `end` are exclusive bounds of
// the thumb. With top 3, height 20 and 40 one-row controls showing 0 to 18, start is 3 and length
// 19 * 18 / 40 = 8, so the thumb fills rows 4 to 11 between arrows on rows 3 and 21.
void DrawScrollBar(TUI_FRAME& frame) {
  const TEXT_FRAME_LAYOUT& l = frame.layout;
  if (l.height < 2) return;
  uint64_t total = RowsBefore(frame, frame.controlCount);
  const uint64_t above = RowsBefore(frame, frame.firstVisible);
  const uint64_t beforeLast = RowsBefore(frame, frame.lastVisible);
  const uint64_t track = l.height - 2u;
  bool blankColumn = false;
  // The window holds height - 1 rows, so at height 20 a list of 19 rows needs no bar and one of 20
  // does. When a shown bar is no longer needed, its column is blanked once.
  if (frame.scrollBarShown != 0 && total + 1 <= l.height) {
    frame.scrollBarShown = 0;
    blankColumn = true;
  }
  if (frame.controlCount > 1 && frame.scrollBarShown == 0 && total + 1 > l.height)
    frame.scrollBarShown = 1;
  const bool exactFit = total == l.height;
  // Counting one row more keeps the thumb shorter than the track when the list overflows by a
  // single row.
  if (exactFit) total += 1;
  int64_t start = 0;
  int64_t end = 0;
  uint64_t length = 0;
  uint64_t extra = 0;
  if (total != 0) {
    start = l.top + (l.height - 1u) * above / total;
    end = l.top + (l.height - 1u) * beforeLast / total;
    length = (l.height - 1u) * track / total;
    // One spare thumb cell when the length division left a remainder; the start and end bounds
    // still limit what is painted.
    extra = (((l.height - 1u) * track) % total) * track > track / 2 ? 1 : 0;
  }
  uint32_t lastDisplayable = 0;
  for (uint32_t i = 0; i < frame.controlCount; ++i) {
    if (IsDisplayable(*frame.controls[i])) lastDisplayable = i;
  }
  // With an overflow of one row the scaled positions barely move, so the thumb follows the
  // scrolled rows instead. At top 3 and height 20 with 20 one-row controls, it covers rows 4 to 19
  // at the top and 5 to 20 after scrolling down by one.
  if (exactFit &&
      ((frame.lastVisible + 1 < frame.controlCount && start > static_cast<int64_t>(track)) ||
       frame.lastVisible == lastDisplayable || (frame.firstVisible > 0 && start == l.top)) &&
      l.top + above < track) {
    start = static_cast<int64_t>(l.top + above);
    end = start + static_cast<int64_t>(length) + 1;
  }
  if (end - start < 2 || length == 0) length = 1;
  // Rounding can make the two ends disagree with the length. The length wins, and the thumb is
  // pushed up if it would run over the lower arrow.
  if (end - start - 1 != static_cast<int64_t>(length)) {
    if (start + static_cast<int64_t>(length) + 1 > l.top + l.height - 2)
      start = static_cast<int64_t>(l.top + l.height - length - 3);
    end = start + static_cast<int64_t>(length) + 1;
  }
  if (frame.scrollBarShown == 0 && !blankColumn) return;
  const uint64_t column = uint64_t{l.left} + l.width;
  uint64_t thumbLeft = length + extra;
  // Stops one short of the height, so the frame's last row gets no bar cell, matching the row the
  // layout leaves free.
  for (uint32_t k = 1; k < l.height; ++k) {
    const int64_t row = l.top + k - 1;
    char16_t cell[2] = {u' ', u'\0'};
    if (frame.scrollBarShown != 0) {
      if (k == 1) {
        cell[0] = kScrollUp;
      } else if (k == l.height - 1u) {
        cell[0] = kScrollDown;
      } else if (row > start && row < end && thumbLeft > 0) {
        cell[0] = kThumbCell;
        --thumbLeft;
      } else {
        cell[0] = kTrackCell;
      }
    }
    DrawString(column, static_cast<uint64_t>(row), cell, kScrollBarAttribute);
  }
}

// Anything but a key maps to no action, so callers can pass an event of any type.
uint64_t ActionOf(const TUI_INPUT_EVENT& event) {
  if (event.actionType != INPUT_ACTION_KEY) return KEYCODE_NONE;
  return MapKeyToAction(event.action.key, MapKeyByTable);
}

// Home and End page until the window reaches its end; each page moves the window by at least
// one control, so the walk ends after as many pages as there are controls.
EFI_STATUS PageToEnd(TUI_FRAME* frame, bool toTop) {
  EFI_STATUS status = EFI_SUCCESS;
  for (uint32_t guard = 0; guard <= frame->controlCount; ++guard) {
    status = toTop ? ScrollPageUp(frame) : ScrollPageDown(frame);
    if (toTop ? frame->firstVisible == 0 : frame->lastVisible + 1 >= frame->controlCount) break;
  }
  return status;
}

// The selected control has first claim on the key; an error status from it means the key was not
// used and falls through to the frame's own handling.
EFI_STATUS HandleKey(TUI_FRAME* frame, TUI_INPUT_EVENT* event) {
  if (frame->selectedIndex < frame->controlCount) {
    TUI_CONTROL* selected = frame->controls[frame->selectedIndex];
    const EFI_STATUS status = selected->object.methods->HandleInput(&selected->object, event);
    if (!EFI_ERROR(status)) return status;
  }
  // A key that would move on from the page first has its values checked: when a check of the
  // page fails, its message has been shown and the key is consumed. The platform's screen
  // service drew that message outside this screen's buffers, so the whole page is written again.
  if (ActionOf(*event) != KEYCODE_NONE || IsScreenHotKey(event->action.key)) {
    if (forms::CheckInconsistentIf(ActivePageIndex())) {
      ForgetConsoleContents();
      if (TUI_SCREEN* screen = TextScreen()) screen->redrawRequested = 1;
      if (event->actionType != INPUT_ACTION_NONE) event->methods->ClearAction(event);
    }
  }
  // The action is mapped afresh, not reused from above, because the failed check may have cleared
  // the event in between.
  switch (ActionOf(*event)) {
    case KEYCODE_UP:
      return MoveSelection(frame, SELECTION_UP);
    case KEYCODE_DOWN:
      return MoveSelection(frame, SELECTION_DOWN);
    case KEYCODE_PAGE_UP:
      return ScrollPageUp(frame);
    case KEYCODE_PAGE_DOWN:
      return ScrollPageDown(frame);
    case KEYCODE_HOME:
      return PageToEnd(frame, true);
    case KEYCODE_END:
      return PageToEnd(frame, false);
    default:
      return EFI_UNSUPPORTED;
  }
}

// Every control sees the tick; once one took it, the frame did.
EFI_STATUS HandleTick(TUI_FRAME* frame, TUI_INPUT_EVENT* event) {
  EFI_STATUS result = EFI_UNSUPPORTED;
  for (uint32_t i = 0; i < frame->controlCount; ++i) {
    TUI_CONTROL* control = frame->controls[i];
    const EFI_STATUS status = control->object.methods->HandleInput(&control->object, event);
    // A success sticks: statuses unsupported, success, unsupported give success. The loop does not
    // stop early, so later controls get the tick too.
    if (result != EFI_SUCCESS) result = status;
  }
  return EFI_ERROR(result) ? EFI_UNSUPPORTED : result;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_FRAME* frame = AsFrame(object);
  // An empty frame declines input, which leaves the event to whoever asks next.
  if (frame->controlCount == 0) return EFI_UNSUPPORTED;
  if (event->actionType == INPUT_ACTION_KEY) return HandleKey(frame, event);
  if (event->actionType == INPUT_ACTION_TICK) return HandleTick(frame, event);
  return EFI_UNSUPPORTED;
}

// Sets each control's row from the first visible one down and finds the last that fits;
// a selected control that can no longer hold the focus gives it up. True when a new
// selection is due.
bool LayOutWindow(TUI_FRAME* frame) {
  const TEXT_FRAME_LAYOUT& l = frame->layout;
  bool selectionDue = false;
  uint32_t row = l.top;
  // Starting from the first index keeps the range valid even when the very first control is too
  // tall to fit.
  frame->lastVisible = frame->firstVisible;
  for (uint32_t i = frame->firstVisible; i < frame->controlCount; ++i) {
    TUI_CONTROL* control = frame->controls[i];
    const bool displayable = IsDisplayable(*control);
    uint32_t rowAfter = row;
    if (displayable) {
      if (IsControlList(*frame)) {
        // The height must be refreshed before RowsOf uses it below, since a control's rows may
        // have changed since the last draw.
        const uint16_t height = ControlHeightIn(*frame, control);
        ControlMethods(control).Resize(control, ControlWidthIn(*frame), height);
      }
      rowAfter = row + RowsOf(*control);
      // One row at the bottom stays free: with top 3 and height 20 the last usable row is 21. A
      // lone control is exempt, otherwise the text of a one-line title frame would not fit.
      if (frame->controlCount > 1 && rowAfter + 1 > uint32_t{l.top} + l.height) break;
      frame->lastVisible = i;
    }
    if (!IsFocusable(*control) && frame->selectedIndex == i) {
      SetFocus(control, 0);
      selectionDue = true;
    }
    // A hidden control is placed too but does not advance the row, so the next displayable one
    // takes the same place.
    ControlMethods(control).MoveTo(control, control->column, static_cast<uint16_t>(row));
    if (displayable) row = rowAfter;
  }
  return selectionDue;
}

// Order matters here: settle the old selection, clear, measure, lay out, choose a new selection if
// one is due, then paint. Painting earlier would show controls with outdated rows or focus.
EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_FRAME* frame = AsFrame(object);
  const TEXT_FRAME_LAYOUT& l = frame->layout;
  if (l.visible == 0 || frame->controlCount == 0) return EFI_UNSUPPORTED;
  bool selectionDue = false;
  if (frame->selectedIndex < frame->controlCount) {
    TUI_CONTROL* selected = frame->controls[frame->selectedIndex];
    // A selected control in this state is drawn alone and the rest of the frame is left as it
    // stands on screen.
    if (selected->state == 1) {
      selected->object.methods->Draw(&selected->object);
      return EFI_SUCCESS;
    }
    // The focus is offered again at each draw. A refusal drops the selection and starts a search
    // of the window, except in the help frame, which keeps its index.
    if (IsFocusable(*selected) && SetFocus(selected, 1) != EFI_SUCCESS &&
        l.kind != FRAME_KIND_HELP) {
      frame->selectedIndex = kNoSelection;
      selectionDue = true;
    }
  } else {
    selectionDue = true;
  }
  if (frame->blankLine != nullptr) {
    for (uint32_t row = l.top; row + 1 < uint32_t{l.top} + l.height; ++row)
      DrawString(l.left, row, frame->blankLine, l.colourA | l.colourB);
  }
  // Must come before DrawScrollBar, which clears the flag MeasureFrame looks at. When the whole
  // list fits again the window returns to the first control, so no leading ones stay scrolled out
  // of view.
  if (!MeasureFrame(frame)) frame->firstVisible = 0;
  if (LayOutWindow(frame)) selectionDue = true;
  if (selectionDue) {
    // If no control in the window takes the focus, the frame is left without a selection and the
    // next draw tries again.
    frame->selectedIndex = kNoSelection;
    for (uint32_t i = frame->firstVisible; i <= frame->lastVisible; ++i) {
      if (SetFocus(frame->controls[i], 1) == EFI_SUCCESS) {
        frame->selectedIndex = i;
        break;
      }
    }
  }
  for (uint32_t i = frame->firstVisible; i <= frame->lastVisible && i < frame->controlCount; ++i)
    frame->controls[i]->object.methods->Draw(&frame->controls[i]->object);
  if (IsControlList(*frame)) DrawScrollBar(*frame);
  MarkRowsDirty(l.top, uint64_t{l.top} + l.height);
  return EFI_SUCCESS;
}

// A null record keeps the present layout. The page id must be in place before this runs, because
// the root page gets no blank line and Draw then skips clearing its rows.
EFI_STATUS Init(TUI_OBJECT* object, void* initRecord) {
  TUI_FRAME* frame = AsFrame(object);
  if (initRecord != nullptr) std::memcpy(&frame->layout, initRecord, sizeof(TEXT_FRAME_LAYOUT));
  if (frame->pageId != forms::kRootPageId) {
    // The old line is freed first, so Init can run again with another width. The extra element
    // leaves room for the terminator; if the allocation fails, the frame is drawn without
    // clearing.
    platform::FreePoolMemory(frame->blankLine);
    frame->blankLine = platform::MakePoolArray<char16_t>(size_t{frame->layout.width} + 1).release();
    if (frame->blankLine != nullptr) std::fill_n(frame->blankLine, frame->layout.width, u' ');
  }
  frame->firstVisible = 0;
  return EFI_SUCCESS;
}

// Leaves the pointer array allocated with a count of 0; freeing it is up to the caller.
void DestroyControls(TUI_FRAME* frame) {
  for (uint32_t i = 0; i < frame->controlCount; ++i)
    frame->controls[i]->object.methods->Destroy(&frame->controls[i]->object, 1);
  frame->controlCount = 0;
}

// Accepts null. The controls go before the array that lists them, and the frame object last
// because its fields are used until then.
EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_FRAME* frame = AsFrame(object);
  DestroyControls(frame);
  FreePointerArray(frame->controls);
  frame->controls = nullptr;
  platform::FreePoolMemory(frame->blankLine);
  frame->blankLine = nullptr;
  return TuiObjectDestroy(object, freeRecord);
}

// The last index whose rows, added from the first, still fit inside the border.
void FitNewControl(TUI_FRAME* frame) {
  // A first estimate that also counts hidden controls and keeps no row free; Draw computes the
  // real window later. It needs at least one control, since the last index is taken as
  // controlCount - 1.
  const uint32_t room = frame->layout.height - 2u * frame->layout.borderInset;
  uint32_t rows = 0;
  frame->lastVisible = frame->controlCount - 1;
  for (uint32_t i = 0; i < frame->controlCount; ++i) {
    rows += RowsOf(*frame->controls[i]);
    if (rows > room) {
      frame->lastVisible = i == 0 ? 0 : i - 1;
      return;
    }
  }
}

// Appends a control built from the record. The count goes up only once Init has succeeded, so a
// failure leaves the frame's controls unchanged, with at most a spare slot that the next growth
// does not copy.
EFI_STATUS AddControl(TUI_FRAME* frame, const forms::SETUP_CONTROL_RECORD* record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  TUI_CONTROL** grown = GrowPointerArray(frame->controls, frame->controlCount);
  if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
  // Stored at once because growing has already freed the old array.
  frame->controls = grown;

  // The kind field can carry other bits, which must be masked off or no table row would match.
  const uint16_t kind = record->kind & forms::kControlKindMask;
  TUI_OBJECT* created = nullptr;
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (const CONTROL_CLASS_ROW* row = kControlClassTable; row->kind != 0; ++row) {
    if (row->kind != kind) continue;
    created = nullptr;
    status = row->methods->Create(&created);
    // Attached before Init, with the frame as context. A kind without a row leaves the status at
    // unsupported, and the function returns before `created` is used.
    if (!EFI_ERROR(status) && row->notifyFlag == 1)
      created->methods->SetNotify(created, frame, row->notify, row->cookie);
    break;
  }
  if (EFI_ERROR(status)) return status;
  status = created->methods->Init(created, const_cast<forms::SETUP_CONTROL_RECORD*>(record));
  if (EFI_ERROR(status)) {
    created->methods->Destroy(created, 1);
    return status;
  }
  TUI_CONTROL* control = AsControl(created);
  const TEXT_FRAME_LAYOUT& l = frame->layout;
  const uint16_t width = l.kind == FRAME_KIND_TAB_BAR ? l.width : ControlWidthIn(*frame);
  // One row is only a placeholder; in the control list the real height is set when the frame is
  // measured and laid out.
  ControlMethods(control).Resize(control, width, 1);
  control->frameKind = l.kind;
  frame->controls[frame->controlCount++] = control;
  // The count has already been raised, hence the - 1. In a list at left 1 and top 3 with indent 2,
  // the third control goes to column 3, row 3 + 3 - 1 = 5.
  ControlMethods(control).MoveTo(control, static_cast<uint16_t>(l.left + ControlIndent()),
                                 static_cast<uint16_t>(l.top + frame->controlCount - 1));
  frame->scrollBarShown = 0;
  FitNewControl(frame);
  return status;
}

}  // namespace

const TUI_FRAME_METHODS TUI_FRAME_METHODS_TABLE = {
    .object =
        {
            .Create = TuiFrameCreate,
            .Destroy = Destroy,
            .Init = Init,
            .Draw = Draw,
            .HandleInput = HandleInput,
            .SetNotify = TuiObjectSetNotify,
        },
    .AddControl = AddControl,
};

EFI_STATUS TuiFrameCreate(TUI_OBJECT** object) {
  EFI_STATUS status =
      TuiCreateDerived(object, sizeof(TUI_FRAME), TuiObjectCreate, &TUI_FRAME_METHODS_TABLE.object);
  if (EFI_ERROR(status)) return status;
  // Index 0 would name a real control, so a new frame must be marked explicitly as having no
  // selection.
  AsFrame(*object)->selectedIndex = kNoSelection;
  return EFI_SUCCESS;
}

// Returns the very record the class table uses as cookie, so what is written through the reference
// is what the handler reads.
NOTIFY_PAGE_RECORD& GoToPageRecord() { return gGoToPage; }
NOTIFY_PASSWORD_RECORD& PasswordChangedRecord() { return gPasswordChanged; }

// Signed arithmetic keeps a narrow frame from wrapping: width 51 gives 51 - 2 - 2 = 47, while
// width 3 gives -1 and is raised to 1.
uint16_t ControlWidthIn(const TUI_FRAME& frame) {
  const int32_t width = int32_t{frame.layout.width} - ControlIndent() - 2;
  return static_cast<uint16_t>(std::max(width, 1));
}

// The control's method table must include GetHeight, as the cast is unchecked. A failure or a
// height of 0 is taken as one row.
uint16_t ControlHeightIn(TUI_FRAME& frame, TUI_CONTROL* control) {
  const auto& methods = MethodsOf<TUI_POPUP_METHODS>(&control->object);
  uint16_t height = 0;
  if (EFI_ERROR(methods.GetHeight(control, &frame.object, &height)) || height == 0) return 1;
  return height;
}

bool IsDisplayable(const TUI_CONTROL& control) {
  const forms::CONDITION_STATE state = forms::GetControlConditionState(control.control);
  return state == forms::CONDITION_NONE || state == forms::CONDITION_GRAYOUT;
}

// Offers the focus to the new control before taking it from the others, so a refusal returns false
// with the old selection intact.
bool SelectControl(TUI_FRAME* frame, uint32_t index) {
  if (index >= frame->controlCount) return false;
  if (SetFocus(frame->controls[index], 1) != EFI_SUCCESS) return false;
  for (uint32_t i = 0; i < frame->controlCount; ++i) {
    if (i != index) SetFocus(frame->controls[i], 0);
  }
  frame->selectedIndex = index;
  return true;
}

// Keeps one end of the window and finds the other: VISIBLE_LAST walks forward from firstVisible,
// any other value walks back from lastVisible. With height 20 and one-row controls, a window
// starting at 0 ends at 18. The anchor has to be set before the call.
void FitVisibleRange(TUI_FRAME* frame, uint8_t which) {
  if (frame->controlCount == 0) return;
  const bool forward = which == VISIBLE_LAST;
  const uint32_t from =
      std::min(forward ? frame->firstVisible : frame->lastVisible, frame->controlCount - 1);
  uint32_t end = from;
  uint32_t rows = 0;
  bool taken = false;
  // The index is signed and 64 bits wide so that the backward walk can step below 0 and stop.
  for (int64_t i = from; forward ? i < frame->controlCount : i >= 0; forward ? ++i : --i) {
    const TUI_CONTROL& control = *frame->controls[i];
    // Hidden controls join the range without using rows, so a run of them at the edge does not end
    // the walk.
    if (!IsDisplayable(control)) {
      end = static_cast<uint32_t>(i);
      continue;
    }
    if (rows + RowsOf(control) >= frame->layout.height) {
      // A control taller than the frame still becomes the end of the range if nothing was taken
      // before it; otherwise it could not be scrolled into view.
      if (!taken) end = static_cast<uint32_t>(i);
      break;
    }
    end = static_cast<uint32_t>(i);
    rows += RowsOf(control);
    taken = true;
  }
  (forward ? frame->lastVisible : frame->firstVisible) = end;
}

// Refreshes the heights in the control list as a side effect. False only when a bar is showing
// although everything now fits, the sign for Draw to go back to the top.
bool MeasureFrame(TUI_FRAME* frame) {
  uint32_t rows = 0;
  for (uint32_t i = 0; i < frame->controlCount; ++i) {
    TUI_CONTROL* control = frame->controls[i];
    if (!IsDisplayable(*control)) continue;
    if (IsControlList(*frame)) {
      ControlMethods(control).Resize(control, ControlWidthIn(*frame),
                                     ControlHeightIn(*frame, control));
    }
    rows += RowsOf(*control);
  }
  return !(frame->scrollBarShown != 0 && rows + 1 <= frame->layout.height);
}

namespace {

// The selection ends inside the window or nowhere.
void DropSelectionOutsideWindow(TUI_FRAME* frame) {
  const uint32_t selected = frame->selectedIndex;
  if (selected >= frame->controlCount) return;
  if (selected < frame->firstVisible || selected > frame->lastVisible) {
    SetFocus(frame->controls[selected], 0);
    frame->selectedIndex = kNoSelection;
  }
}

// Tries three steps in turn: the next control in the window that takes the focus, then scrolling
// to the next displayable one below, then wrapping to the start of the list.
EFI_STATUS MoveDown(TUI_FRAME* frame) {
  uint32_t start =
      frame->selectedIndex < frame->controlCount ? frame->selectedIndex : frame->lastVisible;
  // Without a selection, or with one below the window, the search starts at the window's end and
  // goes straight to scrolling.
  start = std::min(start, frame->lastVisible);
  for (uint32_t i = start + 1; i <= frame->lastVisible; ++i) {
    if (SelectControl(frame, i)) return EFI_SUCCESS;
  }
  for (uint32_t k = frame->lastVisible + 1; k < frame->controlCount; ++k) {
    if (!IsDisplayable(*frame->controls[k])) continue;
    // The new last control anchors the window. From 0 to 18 at height 20, moving down sets last to
    // 19 and the fit brings first to 1.
    frame->lastVisible = k;
    // The result is ignored on purpose of scrolling: a grayed control refuses the focus but still
    // comes into view, and the old selection stays while it is inside the window.
    SelectControl(frame, k);
    FitVisibleRange(frame, VISIBLE_FIRST);
    DropSelectionOutsideWindow(frame);
    return EFI_SUCCESS;
  }
  frame->firstVisible = 0;
  uint32_t k = 0;
  while (k < frame->controlCount && !IsDisplayable(*frame->controls[k])) ++k;
  // Nothing in the list is displayable, so the window collapses to index 0 and the key is reported
  // as unused.
  if (k == frame->controlCount) {
    frame->firstVisible = frame->lastVisible = 0;
    return EFI_UNSUPPORTED;
  }
  FitVisibleRange(frame, VISIBLE_LAST);
  for (uint32_t i = k; i <= frame->lastVisible; ++i) {
    if (SelectControl(frame, i)) break;
  }
  DropSelectionOutsideWindow(frame);
  return EFI_SUCCESS;
}

// The mirror of MoveDown: up within the window, then scrolling to the previous displayable
// control, then wrapping to the end. From a window of 5 to 23 at height 20, scrolling up gives 4
// to 22.
EFI_STATUS MoveUp(TUI_FRAME* frame) {
  uint32_t start =
      frame->selectedIndex < frame->controlCount ? frame->selectedIndex : frame->firstVisible;
  start = std::max(start, frame->firstVisible);
  // Signed, because with a start of 0 the index begins at -1 and the loop must not run.
  for (int64_t i = int64_t{start} - 1; i >= frame->firstVisible; --i) {
    if (SelectControl(frame, static_cast<uint32_t>(i))) return EFI_SUCCESS;
  }
  for (int64_t k = int64_t{frame->firstVisible} - 1; k >= 0; --k) {
    if (!IsDisplayable(*frame->controls[k])) continue;
    frame->firstVisible = static_cast<uint32_t>(k);
    SelectControl(frame, frame->firstVisible);
    FitVisibleRange(frame, VISIBLE_LAST);
    DropSelectionOutsideWindow(frame);
    return EFI_SUCCESS;
  }
  int64_t k = int64_t{frame->controlCount} - 1;
  while (k >= 0 && !IsDisplayable(*frame->controls[k])) --k;
  if (k < 0) {
    frame->firstVisible = frame->lastVisible = 0;
    return EFI_UNSUPPORTED;
  }
  // After wrapping, the last displayable control anchors the window and firstVisible is fitted
  // backward from it.
  frame->lastVisible = static_cast<uint32_t>(k);
  FitVisibleRange(frame, VISIBLE_FIRST);
  for (int64_t i = k; i >= frame->firstVisible; --i) {
    if (SelectControl(frame, static_cast<uint32_t>(i))) break;
  }
  DropSelectionOutsideWindow(frame);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS MoveSelection(TUI_FRAME* frame, uint8_t direction) {
  // An empty frame reports the key as unused, whereas an unknown direction below counts as handled
  // and changes nothing.
  if (frame->controlCount == 0) return EFI_UNSUPPORTED;
  if (direction == SELECTION_DOWN) return MoveDown(frame);
  if (direction == SELECTION_UP) return MoveUp(frame);
  return EFI_SUCCESS;
}

// The control above the window becomes its new end. At height 20 a window of 21 to 39 goes to 2 to
// 20, then to 0 to 18.
EFI_STATUS ScrollPageUp(TUI_FRAME* frame) {
  if (frame->controlCount == 0) return EFI_SUCCESS;
  if (frame->firstVisible != 0) {
    frame->lastVisible = frame->firstVisible - 1;
    FitVisibleRange(frame, VISIBLE_FIRST);
    // On reaching the top the end is fitted again, since only a few controls may have been left
    // above: first 0 and last 1 would show a nearly empty page.
    if (frame->firstVisible == 0) FitVisibleRange(frame, VISIBLE_LAST);
  }
  for (uint32_t i = frame->firstVisible; i <= frame->lastVisible; ++i) {
    // The topmost control that takes the focus is selected, also when the window was already at
    // the top and did not move.
    if (SelectControl(frame, i)) return EFI_SUCCESS;
  }
  frame->selectedIndex = kNoSelection;
  return EFI_SUCCESS;
}

// The mirror of ScrollPageUp, selecting from the bottom upward. With 40 one-row controls at height
// 20, 0 to 18 goes to 19 to 37, then to 38 to 39, which is refitted to 21 to 39.
EFI_STATUS ScrollPageDown(TUI_FRAME* frame) {
  if (frame->controlCount == 0) return EFI_SUCCESS;
  if (frame->lastVisible + 1 < frame->controlCount) {
    frame->firstVisible = frame->lastVisible + 1;
    FitVisibleRange(frame, VISIBLE_LAST);
    if (frame->lastVisible + 1 >= frame->controlCount) FitVisibleRange(frame, VISIBLE_FIRST);
  }
  for (int64_t i = frame->lastVisible; i >= frame->firstVisible; --i) {
    if (SelectControl(frame, static_cast<uint32_t>(i))) return EFI_SUCCESS;
  }
  frame->selectedIndex = kNoSelection;
  return EFI_SUCCESS;
}

// A submenu without a target, or one naming a page this screen does not have, leaves the user
// where they are.
EFI_STATUS OnSubmenuSelected(void*, TUI_OBJECT* sender, void* cookie) {
  const auto* record = static_cast<const NOTIFY_PAGE_RECORD*>(cookie);
  if (record == nullptr || record->header.kind != NOTIFY_GO_TO_PAGE) return EFI_SUCCESS;
  const uint32_t target = record->pageId;
  if (target == forms::kNoTargetPage) return EFI_SUCCESS;
  TUI_SCREEN* screen = TextScreen();
  // With a screen running the target needs a page object; without one, a page record is enough.
  if (screen != nullptr ? PageObjectAt(target) == nullptr : forms::GetPage(target) == nullptr)
    return EFI_SUCCESS;
  SetActivePageIndex(target);
  const TUI_CONTROL* control = sender != nullptr ? AsControl(sender) : nullptr;
  // A submenu may name a question on the target page. The matching control is then selected there,
  // and if no control matches, the target keeps the selection it had.
  if (control != nullptr && control->control.refTargetQuestionId != 0) {
    TUI_FRAME* list = FrameOfKind(PageObjectAt(target), FRAME_KIND_CONTROLS);
    for (uint32_t i = 0; list != nullptr && i < list->controlCount; ++i) {
      if (list->controls[i]->control.questionId == control->control.refTargetQuestionId) {
        SelectControl(list, i);
        break;
      }
    }
  }
  if (screen != nullptr) {
    screen->redrawRequested = 1;
    // Marks the move as entering a page, as opposed to the tab switch that OnMenuTabSelected
    // reports; the history is not touched here.
    screen->pageSwitch = PAGE_SWITCH_ENTERED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS OnMenuTabSelected(void*, TUI_OBJECT*, void* cookie) {
  const auto* record = static_cast<const NOTIFY_PAGE_RECORD*>(cookie);
  if (record == nullptr || record->header.kind != NOTIFY_TAB_SELECTED) return EFI_SUCCESS;
  SetActivePageIndex(record->pageId);
  if (TUI_SCREEN* screen = TextScreen()) {
    screen->redrawRequested = 1;
    screen->pageSwitch = PAGE_SWITCH_TAB;
  }
  ClearPageHistory();
  return EFI_SUCCESS;
}

EFI_STATUS OnControlValueChanged(void*, TUI_OBJECT* sender, void* cookie) {
  const auto* record = static_cast<const NOTIFY_VALUE_RECORD*>(cookie);
  if (record == nullptr || record->header.kind != NOTIFY_VALUE_CHANGED) return EFI_SUCCESS;
  // The index is checked before the cache is touched; a record with an unknown variable is dropped
  // and still counts as handled.
  if (record->variableIndex >= forms::VariableCount()) return EFI_SUCCESS;
  forms::SetVariableValue(record->variableIndex, record->offset, record->width, record->data);
  if (record->variableIndex == kLanguageVariable) {
    forms::SetVariableValueSilently(record->variableIndex, record->offset, record->width,
                                    record->data);
  }
  // The request is only ever set here, not withdrawn, so changing a value back does not clear it.
  if (sender != nullptr &&
      (AsControl(sender)->control.flags & forms::SETUP_CONTROL_RESET_REQUIRED) != 0) {
    forms::gResetNeeded.Get() = true;
  }
  return EFI_SUCCESS;
}

bool IsScreenHotKey(const KEY_CODE_RECORD& key) {
  // A table key packs the scan code in bits 0 to 15, the character in bits 16 to 31 and the shift
  // state above. 0x00000001000D0000 means scan code 0, character 0x000D, shift state 1; all three
  // parts must match.
  const TUI_HOT_KEY_ROW* rows = TextHotKeyTable();
  for (size_t i = 0; i < kTextHotKeyCount; ++i) {
    const auto scanCode = static_cast<uint16_t>(rows[i].key);
    const auto character = static_cast<char16_t>(rows[i].key >> 16);
    const auto shiftState = static_cast<uint32_t>(rows[i].key >> 32);
    if (key.ScanCode == scanCode && key.UnicodeChar == character &&
        MatchShiftState(key.KeyShiftState, shiftState)) {
      return true;
    }
  }
  return false;
}

// A drive's password goes to the drive; any other is stored at its question's whole width,
// zero-filled behind the text, and encoded when it is the engine's own password.
EFI_STATUS OnPasswordChanged(void*, TUI_OBJECT* sender, void* cookie) {
  const auto* record = static_cast<const NOTIFY_PASSWORD_RECORD*>(cookie);
  if (record == nullptr || record->header.kind != NOTIFY_PASSWORD_CHANGED || sender == nullptr)
    return EFI_SUCCESS;
  if (record->variableIndex >= forms::VariableCount()) return EFI_SUCCESS;
  const TUI_CONTROL& control = *AsControl(sender);
  const char16_t* text = record->text != nullptr ? record->text : u"";
  // A password the drive refused is kept nowhere: the page's variable never holds the drive's.
  const EFI_STATUS drive = screens::SetHddPasswordItem(control.control, text);
  // Invalid parameter is treated as "not a drive's item" and leads on to the variable store.
  // Success skips the store, and any other status is returned with nothing written.
  if (drive != EFI_SUCCESS && drive != EFI_INVALID_PARAMETER) return drive;
  if (drive == EFI_INVALID_PARAMETER && record->width != 0) {
    platform::PoolPtr<uint8_t> field = platform::MakePoolArray<uint8_t>(record->width);
    if (field) {
      std::memset(field.get(), 0, record->width);
      const size_t bytes = std::char_traits<char16_t>::length(text) * sizeof(char16_t);
      // Width counts bytes: for a width of 40, 8 characters fill 16 bytes and 24 remain zero.
      // Longer text is cut at the width.
      std::memcpy(field.get(), text, std::min<size_t>(bytes, record->width));
      char16_t* encoded = nullptr;
      // An empty text is not encoded; the zero-filled field is stored as it is.
      if (forms::GetPasswordControlState(control.control) && text[0] != u'\0') {
        encoded = EncodePasswordCopy(reinterpret_cast<char16_t*>(field.get()), record->width);
      }
      // If an encoded form is required but could not be made, nothing is stored, so the plain text
      // does not end up in the variable.
      if (encoded != nullptr || !forms::GetPasswordControlState(control.control) ||
          text[0] == u'\0') {
        forms::SetVariableValue(
            record->variableIndex, record->offset, record->width,
            encoded != nullptr ? static_cast<const void*>(encoded) : field.get());
      }
      if (encoded != nullptr) {
        // Both buffers held the password and are overwritten before their memory is released;
        // `field` is freed when it goes out of scope.
        std::memset(encoded, 0, record->width);
        platform::FreePoolMemory(encoded);
      }
      std::memset(field.get(), 0, record->width);
    }
  }
  // Reached for drive passwords as well, so the reset request does not depend on where the
  // password went.
  if ((control.control.flags & forms::SETUP_CONTROL_RESET_REQUIRED) != 0)
    forms::gResetNeeded.Get() = true;
  return EFI_SUCCESS;
}
