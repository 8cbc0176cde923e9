#include <string>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/special/SpecialControls.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

constexpr char16_t kMarker = u'\u25BA';
constexpr uint8_t kGrayedText = 0x08;
constexpr uint8_t kPlainText = 0x01;
// The marker and its space stand in the frame's indent, left of the control.
constexpr uint16_t kMarkerColumns = 2;

TUI_SUBMENU* AsSubmenu(TUI_CONTROL* control) { return reinterpret_cast<TUI_SUBMENU*>(control); }

const uint8_t* Opcode(const TUI_CONTROL& control) {
  return reinterpret_cast<const uint8_t*>(control.control.ifrOpcode);
}

uint8_t RefreshInterval(const TUI_CONTROL& control) {
  return static_cast<uint8_t>(
      (control.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
      forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

// "► title", or null when the title is missing.
PoolPtr<char16_t> MarkedTitle(const TUI_CONTROL& control, PoolPtr<char16_t>* title) {
  title->reset(HiiGetString(control.control.hiiHandle,
                            forms::ifr::GetPromptStringId(Opcode(control)), nullptr));
  if (*title == nullptr) return nullptr;
  const size_t size = std::char_traits<char16_t>::length(title->get()) + 3;
  PoolPtr<char16_t> line = platform::MakePoolArray<char16_t>(size);
  if (line == nullptr) return nullptr;
  FormatString(line.get(), size, u"%c %s", kMarker, title->get());
  return line;
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_SUBMENU* submenu = AsSubmenu(AsControl(object));
  TUI_CONTROL& c = submenu->control;
  c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  submenu->refreshCountdown = RefreshInterval(c);
  c.focused = 0;
  ControlColourOutputs colours{};
  colours[0] = &c.colourB;
  colours[1] = &c.colourA;
  colours[4] = &submenu->focusedBackground;
  colours[6] = &submenu->background;
  colours[9] = &submenu->focusedMarkerColour;
  colours[10] = &submenu->markerColour;
  GetControlColours(colours, GetTextColourScheme);
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_SUBMENU* submenu = AsSubmenu(AsControl(object));
  const TUI_CONTROL& c = submenu->control;
  const bool focused = c.focused != 0;
  uint8_t textColour = focused ? submenu->focusedMarkerColour : submenu->markerColour;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  const bool grayed = state == forms::CONDITION_GRAYOUT;
  if (grayed && !focused) textColour = kGrayedText;
  PoolPtr<char16_t> title;
  PoolPtr<char16_t> line = MarkedTitle(c, &title);
  if (line == nullptr) return EFI_OUT_OF_RESOURCES;
  const uint8_t background = focused ? submenu->focusedBackground : submenu->background;
  const uint16_t markerColumn = c.column >= kMarkerColumns ? c.column - kMarkerColumns : 0;
  if (c.height < 2) {
    if (!focused && !grayed) textColour = kPlainText;
    const uint64_t room = c.width > kMarkerColumns ? c.width - kMarkerColumns : 0;
    if (TextColumnsOf(line.get()) > room + kMarkerColumns) {
      const uint16_t kept = GetCharsFittingWidth(line.get(), room);
      PoolPtr<char16_t> cut = platform::MakePoolArray<char16_t>(size_t{kept} + 4);
      if (cut == nullptr) return EFI_OUT_OF_RESOURCES;
      std::char_traits<char16_t>::copy(cut.get(), line.get(), kept);
      std::char_traits<char16_t>::copy(cut.get() + kept, u"...", 3);
      line = std::move(cut);
    }
    DrawString(markerColumn, c.row, line.get(), textColour | background);
  } else {
    DrawTextLines(c.column, c.row, c.width, c.height, title.get(), textColour | background);
    line.get()[kMarkerColumns] = u'\0';
    DrawString(markerColumn, c.row, line.get(), textColour | background);
  }
  MarkRowsDirty(c.row, c.row);
  return EFI_SUCCESS;
}

bool IsActivation(const TUI_CONTROL& control, TUI_INPUT_EVENT* event) {
  if (event->actionType == INPUT_ACTION_KEY)
    return MapKeyToAction(event->action.key, MapKeyByTable) == KEYCODE_ENTER;
  if (event->actionType != INPUT_ACTION_POINTER) return false;
  POINTER_ACTION_RECORD& pointer = event->action.pointer;
  return MapPointerToAction(&pointer, MapPointerByKind) == KEYCODE_ENTER &&
         pointer.Row >= control.row && pointer.Row < uint32_t{control.row} + control.height &&
         pointer.Column >= control.column &&
         pointer.Column < uint32_t{control.column} + control.width;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_SUBMENU* submenu = AsSubmenu(AsControl(object));
  TUI_CONTROL& c = submenu->control;
  if (event->actionType == INPUT_ACTION_TICK) {
    if (submenu->refreshCountdown == 0) return EFI_UNSUPPORTED;
    --submenu->refreshCountdown;
    if (submenu->refreshCountdown != 0) return EFI_UNSUPPORTED;
    submenu->refreshCountdown = RefreshInterval(c);
    return EFI_SUCCESS;
  }
  if (c.focused == 0 || !IsActivation(c, event)) return EFI_UNSUPPORTED;
  if (object->notify != nullptr) {
    GoToPageRecord().pageId = c.control.targetPageId;
    forms::RememberPreviousValue(nullptr);
    object->notify(object->notifyContext, object, object->notifyCookie);
  }
  TUI_CONTROL* target = &c;
  if ((c.control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) {
    const EFI_STATUS status = forms::CallQuestionCallback(c.control, c.control.questionId, 0,
                                                          EFI_BROWSER_ACTION_CHANGING);
    if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) {
      // The driver refused: back to the page the submenu is on.
      if (object->notify != nullptr) {
        GoToPageRecord().pageId = c.control.pageId;
        object->notify(object->notifyContext, object, object->notifyCookie);
      }
      return EFI_SUCCESS;
    }
    // The callback may have rebuilt the page the submenu is on.
    target = FindControlOnCurrentPage(static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::SUBMENU),
                                      c.control.hiiHandle, c.control.questionId);
    if (target == nullptr) return EFI_SUCCESS;
  }
  forms::RunSpecialControlAction(target->control);
  return EFI_SUCCESS;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height) {
  PoolPtr<char16_t> title;
  PoolPtr<char16_t> line = MarkedTitle(*control, &title);
  const uint64_t frameWidth = frame != nullptr ? AsFrame(frame)->layout.width : control->width;
  const uint64_t width = frameWidth > ControlIndent() ? frameWidth - ControlIndent() : 1;
  *height = WrappedLineCount(line.get(), width);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_LINE_METHODS TUI_SUBMENU_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiSubmenuCreate,
                    .Destroy = TuiControlDestroy,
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
    .GetHeight = GetHeight,
};

EFI_STATUS TuiSubmenuCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_SUBMENU), &TUI_SUBMENU_METHODS_TABLE.control.object);
}
