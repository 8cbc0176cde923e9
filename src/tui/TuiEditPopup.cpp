#include "tui/TuiEditPopup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"

namespace {

using platform::PoolPtr;

constexpr uint64_t kNarrowMargin = 10;
constexpr uint16_t kFrameColumns = 4;
// The colour scheme's entries for popups: out-parameters 14 and 15.
constexpr size_t kPopupColourA = 13;
constexpr size_t kPopupColourB = 14;
constexpr char16_t kMask = u'*';
// EFI_KEY codes of the three lock keys.
constexpr uint8_t kCapsLock = 31;
constexpr uint8_t kNumLock = 85;
constexpr uint8_t kScrollLock = 103;

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}

size_t TextLength(const char16_t* text) {
  return text == nullptr ? 0 : std::u16string_view(text).size();
}

// A zero-filled buffer of `characters` + 1 holding the start of `text`.
char16_t* NewTextBuffer(uint16_t characters, const char16_t* text) {
  auto buffer = platform::MakePoolArray<char16_t>(size_t{characters} + 1);
  if (!buffer) return nullptr;
  std::fill_n(buffer.get(), size_t{characters} + 1, u'\0');
  std::copy_n(text == nullptr ? u"" : text, std::min<size_t>(TextLength(text), characters),
              buffer.get());
  return buffer.release();
}

void Wipe(char16_t* text, uint16_t characters) {
  if (text == nullptr) return;
  volatile char16_t* cell = text;
  for (size_t i = 0; i <= characters; ++i) cell[i] = u'\0';
}

EFI_STATUS Resize(TUI_CONTROL* control, uint16_t width, uint16_t height) {
  TuiControlResize(control, width, height);
  auto& edit = *reinterpret_cast<TUI_EDIT_POPUP*>(control);
  const uint16_t blanks = width > 2 ? static_cast<uint16_t>(width - 2) : 0;
  auto line = platform::MakePoolArray<char16_t>(size_t{blanks} + 1);
  if (!line) return EFI_OUT_OF_RESOURCES;
  std::fill_n(line.get(), blanks, u' ');
  line.get()[blanks] = u'\0';
  platform::FreePoolMemory(edit.blankLine);
  edit.blankLine = line.release();
  return EFI_SUCCESS;
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiPopupInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  TUI_CONTROL& c = edit.popup.control;
  ControlColourOutputs colours{};
  colours[kPopupColourA] = &c.colourA;
  colours[kPopupColourB] = &c.colourB;
  GetControlColours(colours, GetTextColourScheme);
  object->notifyContext = nullptr;
  edit.popup.frame = 1;

  const uint8_t* op = Opcode(c);
  platform::FreePoolMemory(edit.popup.title);
  edit.popup.title = HiiGetString(c.control.hiiHandle, forms::ifr::GetPromptStringId(op), nullptr);
  const uint64_t maximum = std::min<uint64_t>(forms::ifr::GetMaximumValue(op), UINT16_MAX - 1);
  const uint64_t room = TextColumns() > kNarrowMargin + 1 ? TextColumns() - kNarrowMargin : 1;
  uint64_t width = std::max(TextColumnsOf(edit.popup.title), maximum) + kFrameColumns;
  uint64_t height = c.height;
  if (width > room) {
    height += (width + room - 1) / room - 1;
    width = room;
  }
  edit.maximumLength = static_cast<uint16_t>(maximum);
  char16_t* text = NewTextBuffer(edit.maximumLength, edit.text);
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  Wipe(edit.text, static_cast<uint16_t>(TextLength(edit.text)));
  platform::FreePoolMemory(edit.text);
  edit.text = text;
  if (edit.savedScreen == nullptr) edit.savedScreen = SaveScreen();
  platform::FreePoolMemory(edit.backup);
  edit.backup = NewTextBuffer(edit.maximumLength, nullptr);
  if (edit.backup == nullptr) return EFI_OUT_OF_RESOURCES;
  height += maximum / width + 3;
  return Resize(&c, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

EFI_STATUS SetType(TUI_CONTROL* control, uint8_t type) {
  auto& edit = *reinterpret_cast<TUI_EDIT_POPUP*>(control);
  edit.type = type;
  edit.maskCharacter = type == EDIT_POPUP_MASKED ? kMask : u'\0';
  return EFI_SUCCESS;
}

EFI_STATUS SetText(TUI_CONTROL* control, const char16_t* text) {
  auto& edit = *reinterpret_cast<TUI_EDIT_POPUP*>(control);
  if (edit.text == nullptr) {
    const auto length = static_cast<uint16_t>(std::min<size_t>(TextLength(text), UINT16_MAX - 1));
    edit.text = NewTextBuffer(std::max(length, edit.maximumLength), text);
    return edit.text == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  }
  const size_t kept = std::min<size_t>(TextLength(text), edit.maximumLength);
  std::fill_n(edit.text, size_t{edit.maximumLength} + 1, u'\0');
  std::copy_n(text == nullptr ? u"" : text, kept, edit.text);
  return EFI_SUCCESS;
}

void TakeBackup(TUI_EDIT_POPUP& edit) {
  if (edit.popup.control.state != 0) return;
  std::copy_n(edit.text, size_t{edit.maximumLength} + 1, edit.backup);
  edit.popup.control.state = 1;
}

void Report(TUI_OBJECT* object, bool entered) {
  if (object->notify == nullptr) return;
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  const TUI_CONTROL& c = edit.popup.control;
  auto* change = static_cast<TUI_EDIT_CHANGE*>(object->notifyCookie);
  if (change != nullptr) {
    change->variableIndex = c.control.variableIndex;
    change->variableOffset = forms::ifr::GetVariableOffset(c.control);
    change->width = forms::ifr::GetQuestionWidth(Opcode(c));
    change->text = edit.text;
  }
  if (entered && change == nullptr) return;
  object->notify(object->notifyContext, object, entered ? change : nullptr);
}

bool IsSilentKey(const KEY_CODE_RECORD& key) {
  if (key.UnicodeChar != u'\0' && key.UnicodeChar != u'\r') return false;
  if (key.ScanCode == 0 && key.UnicodeChar == u'\0') return true;
  const uint8_t code = PlatformKeyCode(key);
  return code == kCapsLock || code == kNumLock || code == kScrollLock;
}

void TypeCharacter(TUI_OBJECT* object, const KEY_CODE_RECORD& key) {
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  const char16_t ch = key.UnicodeChar;
  const bool printable = ch >= u' ' && ch <= u'~';
  const bool accepted = printable || (ch != u'\0' && edit.type != EDIT_POPUP_MASKED);
  const size_t length = TextLength(edit.text);
  if (!accepted || IsSilentKey(key) || length >= edit.maximumLength) {
    if (!IsSilentKey(key)) RunHook(HOOK_REJECTED_KEY, nullptr);
    return;
  }
  TakeBackup(edit);
  edit.text[length] = ch;
  edit.text[length + 1] = u'\0';
  object->methods->Draw(object);
}

bool OutsideBox(const TUI_CONTROL& c, const POINTER_ACTION_RECORD& pointer) {
  return pointer.Row < c.row || pointer.Row > uint32_t{c.row} + c.height ||
         pointer.Column < c.column || pointer.Column > uint32_t{c.column} + c.width;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  uint64_t code = KEYCODE_NONE;
  if (event->actionType == INPUT_ACTION_KEY) {
    code = MapKeyToAction(event->action.key, MapKeyByTable);
  } else if (event->actionType == INPUT_ACTION_POINTER) {
    code = MapPointerToAction(&event->action.pointer, MapPointerByKind);
    if ((code == KEYCODE_ENTER || code == KEYCODE_POINTER_KIND_2) &&
        OutsideBox(edit.popup.control, event->action.pointer))
      code = KEYCODE_ESCAPE;
  } else {
    return EFI_UNSUPPORTED;
  }
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
    case KEYCODE_UP:
    case KEYCODE_DOWN:
    case KEYCODE_TAB:
      object->methods->Draw(object);
      return EFI_SUCCESS;
    case KEYCODE_ENTER:
      Report(object, true);
      edit.popup.control.state = 0;
      object->methods->Draw(object);
      return EFI_SUCCESS;
    case KEYCODE_BACKSPACE:
      if (const size_t length = TextLength(edit.text); length != 0) {
        TakeBackup(edit);
        edit.text[length - 1] = u'\0';
        object->methods->Draw(object);
      }
      return EFI_SUCCESS;
    case KEYCODE_ESCAPE:
      if (edit.popup.control.state != 0)
        std::copy_n(edit.backup, size_t{edit.maximumLength} + 1, edit.text);
      Report(object, false);
      edit.popup.control.state = 0;
      object->methods->Draw(object);
      return EFI_SUCCESS;
    default:
      if (event->actionType == INPUT_ACTION_KEY) TypeCharacter(object, event->action.key);
      return EFI_SUCCESS;
  }
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  TuiPopupDestroy(object, 0);
  platform::FreePoolMemory(edit.popup.title);
  edit.popup.title = nullptr;
  RestoreScreen(edit.savedScreen);
  if (freeRecord == 0) return EFI_SUCCESS;
  // The text may be a password: nothing of it stays in freed memory.
  Wipe(edit.text, edit.maximumLength);
  Wipe(edit.backup, edit.maximumLength);
  platform::FreePoolMemory(edit.text);
  platform::FreePoolMemory(edit.backup);
  platform::FreePoolMemory(edit.blankLine);
  platform::FreePoolMemory(edit.popup.bodyText);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

EFI_STATUS SetFocus(TUI_CONTROL* control, uint8_t focus) {
  control->focused = focus;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS TuiEditPopupDraw(TUI_OBJECT* object) {
  EFI_STATUS status = TuiPopupDraw(object);
  if (EFI_ERROR(status)) return status;
  TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  const TUI_CONTROL& c = edit.popup.control;
  const uint8_t attribute = c.colourA | c.colourB;
  const uint16_t width = std::max<uint16_t>(c.width, 3);
  const uint16_t entryRows = static_cast<uint16_t>(edit.maximumLength / width + 1);
  // The entry rows are the last ones above the bottom frame line; a box without room for them
  // still keeps its top line, which holds the title.
  const uint64_t firstRow = c.row + (c.height > entryRows + 1u ? c.height - entryRows - 1u : 1u);
  for (uint16_t i = 0; i < entryRows && edit.blankLine != nullptr; ++i)
    DrawString(c.column + 1, firstRow + i, edit.blankLine, attribute);

  const char16_t* text = edit.text == nullptr ? u"" : edit.text;
  uint64_t lines = 1;
  PoolPtr<char16_t> wrapped;
  if (edit.maskCharacter == u'\0') {
    wrapped.reset(WrapText(text, width - 2u, &lines));
    if (!wrapped) return EFI_NOT_FOUND;
  } else {
    const size_t length = TextLength(text);
    wrapped.reset(NewTextBuffer(static_cast<uint16_t>(length), nullptr));
    if (!wrapped) return EFI_NOT_FOUND;
    std::fill_n(wrapped.get(), length, edit.maskCharacter);
  }
  std::u16string_view rest(wrapped.get());
  uint16_t drawn = 0;
  std::u16string_view last;
  for (; drawn < entryRows && drawn < lines; ++drawn) {
    const size_t end = rest.find(u'\n');
    last = rest.substr(0, end);
    std::u16string line(last);
    DrawString(c.column + 1, firstRow + drawn, line.c_str(), attribute);
    if (end == std::u16string_view::npos) {
      ++drawn;
      break;
    }
    rest.remove_prefix(end + 1);
  }
  const uint64_t lastRow = firstRow + (drawn == 0 ? 0 : drawn - 1u);
  if (last.empty() || last.size() > width - 2u) {
    edit.cursorColumn = static_cast<uint16_t>(c.column + 1);
    edit.cursorRow = static_cast<uint16_t>(lastRow + 1);
  } else {
    edit.cursorColumn = static_cast<uint16_t>(c.column + last.size());
    edit.cursorRow = static_cast<uint16_t>(lastRow);
  }
  edit.shownLines = static_cast<uint16_t>(std::min<uint64_t>(drawn, lines));
  MarkRowsDirty(c.row, c.row + c.height);
  return EFI_SUCCESS;
}

TUI_EDIT_POPUP_METHODS TUI_EDIT_POPUP_METHODS_TABLE = {
    .popup =
        {
            .control =
                {
                    .object =
                        {
                            .Create = TuiEditPopupCreate,
                            .Destroy = Destroy,
                            .Init = Init,
                            .Draw = TuiEditPopupDraw,
                            .HandleInput = HandleInput,
                            .SetNotify = TuiObjectSetNotify,
                        },
                    .SetFocus = SetFocus,
                    .MoveTo = TuiControlMoveTo,
                    .Resize = Resize,
                    .SetColors = TuiControlSetColors,
                },
            .GetHeight = TuiReturnUnsupported<TUI_CONTROL*, TUI_OBJECT*, uint16_t*>,
        },
    .SetType = SetType,
    .SetText = SetText,
};

EFI_STATUS TuiEditPopupCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_EDIT_POPUP), TuiPopupCreate,
                          &TUI_EDIT_POPUP_METHODS_TABLE.popup.control.object);
}
