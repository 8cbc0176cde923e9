// The input box of the POST screen services: a framed box of fields, one row each, with a prompt
// on the left and the typed text between brackets. Up, Down, Tab, Home and End move between the
// fields, Enter goes on to the next and ends the box on the last one, Esc abandons it.
#include <algorithm>
#include <vector>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Console.h"
#include "tui/TuiEditPopup.h"
#include "tui/TuiInputEvent.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

using platform::PoolPtr;

constexpr size_t kPopupColourA = 13;
constexpr size_t kPopupColourB = 14;
constexpr uint8_t kAttributeCurrent = 0x0F;
constexpr uint8_t kStringOpcodeLength = 16;
constexpr uint8_t kSubtitleOpcodeLength = 7;
constexpr uint16_t kStringKind = static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::STRING);
constexpr uint8_t kNoResult = 0xFF;
constexpr uint8_t kResultDone = 0;
constexpr uint8_t kResultAbandoned = 1;

// Lowers the TPL to TPL_APPLICATION for the box and gives the caller's back at the end.
class ApplicationTpl {
 public:
  ApplicationTpl() {
    EFI_BOOT_SERVICES& boot = platform::BootServices();
    callers_ = boot.RaiseTPL(TPL_HIGH_LEVEL);
    boot.RestoreTPL(TPL_APPLICATION);
  }
  ~ApplicationTpl() {
    if (callers_ > TPL_APPLICATION) platform::BootServices().RaiseTPL(callers_);
  }
  ApplicationTpl(const ApplicationTpl&) = delete;
  ApplicationTpl& operator=(const ApplicationTpl&) = delete;

 private:
  EFI_TPL callers_ = TPL_APPLICATION;
};

struct Field {
  POST_INPUT_FIELD* caller = nullptr;
  TUI_OBJECT* popup = nullptr;
  uint8_t opcode[kStringOpcodeLength] = {};
  char16_t* prompt = nullptr;  // owned
  uint64_t promptWidth = 0;
};

struct InputBox {
  EFI_HII_HANDLE strings = nullptr;
  TUI_OBJECT* frame = nullptr;
  uint8_t frameOpcode[kSubtitleOpcodeLength] = {};
  std::vector<Field> fields;
  uint64_t widestPrompt = 0;
  uint16_t largestMaximum = 0;
  uint16_t offset = 0;
  uint16_t current = 0;
  uint8_t result = kNoResult;

  InputBox() = default;
  InputBox(const InputBox&) = delete;
  InputBox& operator=(const InputBox&) = delete;
  ~InputBox() {
    // Each field saved the screen when it was set up: the copies go back newest first.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
      if (field->popup != nullptr) field->popup->methods->Destroy(field->popup, 1);
      platform::FreePoolMemory(field->prompt);
    }
    if (frame != nullptr) frame->methods->Destroy(frame, 1);
  }
};

// The box being run, for the field drawing that stands in the edit popup's Draw slot.
InputBox* gRunning = nullptr;

TUI_CONTROL& ControlOf(TUI_OBJECT* object) { return *AsControl(object); }

void StoreUint16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

forms::SETUP_CONTROL_RECORD RecordFor(EFI_HII_HANDLE strings, const uint8_t* opcode) {
  forms::SETUP_CONTROL_RECORD record{};
  record.hiiHandle = strings;
  record.kind = kStringKind;
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.ifrOpcode = reinterpret_cast<uintptr_t>(opcode);
  return record;
}

EFI_STATUS BuildFrame(InputBox& box, EFI_STRING_ID titleId) {
  box.frameOpcode[0] = forms::ifr::SUBTITLE;
  box.frameOpcode[1] = kSubtitleOpcodeLength;
  StoreUint16(&box.frameOpcode[2], titleId);
  EFI_STATUS status = TuiPopupCreate(&box.frame);
  if (EFI_ERROR(status)) return status;
  forms::SETUP_CONTROL_RECORD record = RecordFor(box.strings, box.frameOpcode);
  status = box.frame->methods->Init(box.frame, &record);
  if (EFI_ERROR(status)) return status;
  TUI_POPUP& frame = *AsPopup(box.frame);
  ControlColourOutputs colours{};
  colours[kPopupColourA] = &frame.control.colourA;
  colours[kPopupColourB] = &frame.control.colourB;
  GetControlColours(colours, GetTextColourScheme);
  frame.frame = 1;
  frame.body = 1;
  frame.title = HiiGetString(box.strings, titleId, nullptr);
  return frame.title == nullptr ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS BuildField(InputBox& box, Field& field) {
  const POST_INPUT_FIELD& in = *field.caller;
  if (in.buffer == nullptr || in.maximumLength == 0) return EFI_INVALID_PARAMETER;
  field.opcode[0] = forms::ifr::STRING;
  field.opcode[1] = kStringOpcodeLength;
  StoreUint16(&field.opcode[2], in.promptId);
  field.opcode[forms::ifr::kStringMaxOffset] = in.maximumLength;
  EFI_STATUS status = TuiEditPopupCreate(&field.popup);
  if (EFI_ERROR(status)) return status;
  auto& methods = MethodsOf<TUI_EDIT_POPUP_METHODS>(field.popup);
  TUI_CONTROL* control = AsControl(field.popup);
  forms::SETUP_CONTROL_RECORD record = RecordFor(box.strings, field.opcode);
  methods.SetText(control, in.buffer);
  methods.SetType(control, in.masked == 1 ? EDIT_POPUP_MASKED : EDIT_POPUP_PLAIN);
  status = field.popup->methods->Init(field.popup, &record);
  if (EFI_ERROR(status)) return status;
  AsPopup(field.popup)->frame = 0;
  AsPopup(field.popup)->body = 0;
  field.popup->methods->SetNotify(field.popup, nullptr, TuiReturnSuccess<void*, TUI_OBJECT*, void*>,
                                  nullptr);
  field.prompt = HiiGetString(box.strings, in.promptId, nullptr);
  field.promptWidth = field.prompt == nullptr ? 0 : TextColumnsOf(field.prompt);
  box.widestPrompt = std::max(box.widestPrompt, field.promptWidth);
  box.largestMaximum = std::max<uint16_t>(box.largestMaximum, in.maximumLength);
  return EFI_SUCCESS;
}

EFI_STATUS LayOut(InputBox& box) {
  TUI_CONTROL& frame = ControlOf(box.frame);
  uint64_t width = box.widestPrompt + box.largestMaximum + 4 + 8;
  uint64_t offset = box.widestPrompt + 6;
  const uint64_t title = TextColumnsOf(AsPopup(box.frame)->title);
  if (title > width) {
    width = title + 8;
    offset = box.widestPrompt + (width - box.largestMaximum - box.widestPrompt - 2) / 2;
  }
  const uint64_t height = box.fields.size() + 2;
  if (width + 2 > TextColumns() || height + 2 > TextRows()) return EFI_UNSUPPORTED;
  frame.width = static_cast<uint16_t>(width);
  frame.height = static_cast<uint16_t>(height);
  box.offset = static_cast<uint16_t>(offset);
  return EFI_SUCCESS;
}

// The field drawing: prompt, brackets and text on the field's one row.
EFI_STATUS DrawField(TUI_OBJECT* object) {
  if (gRunning == nullptr) return EFI_NOT_READY;
  const TUI_CONTROL& frame = ControlOf(gRunning->frame);
  const TUI_EDIT_POPUP& edit = *AsEditPopup(object);
  const TUI_CONTROL& c = edit.popup.control;
  const Field* field = nullptr;
  for (const Field& f : gRunning->fields)
    if (f.popup == object) field = &f;
  if (field == nullptr) return EFI_NOT_FOUND;
  const bool current = c.focused != 0;
  const uint8_t normal = frame.colourA | frame.colourB;
  const uint8_t marked = current ? (kAttributeCurrent | frame.colourB) : normal;
  if (field->prompt != nullptr && c.column >= field->promptWidth + 2)
    DrawString(c.column - field->promptWidth - 2, c.row, field->prompt, marked);
  DrawString(c.column, c.row, u"[", marked);
  DrawString(c.column + edit.maximumLength + 1, c.row, u"]", marked);
  FillArea(c.column + 1, c.row, edit.maximumLength, 1, current ? frame.colourA : normal);
  const char16_t* text = edit.text == nullptr ? u"" : edit.text;
  std::u16string line(text, std::min<size_t>(std::u16string_view(text).size(), edit.maximumLength));
  if (edit.maskCharacter != u'\0') std::fill(line.begin(), line.end(), edit.maskCharacter);
  DrawString(c.column + 1, c.row, line.c_str(), current ? kAttributeCurrent : normal);
  MarkRowsDirty(0, 24);
  return EFI_SUCCESS;
}

bool IsLetter(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }
bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

bool Accepts(const InputBox& box, PostInputFilter filter, const KEY_CODE_RECORD& key,
             uint64_t code) {
  const char16_t ch = key.UnicodeChar;
  // The filter judges what would be typed: the keys that move, end or erase are not text (a
  // digits-only field must still take its Enter).
  if (ch == u'\0' || code == KEYCODE_TAB || code == KEYCODE_BACKSPACE || code == KEYCODE_ESCAPE ||
      code == KEYCODE_ENTER || code == KEYCODE_NONE)
    return true;
  const Field& field = box.fields[box.current];
  switch (field.caller->filter) {
    case POST_INPUT_DIGITS:
      return IsDigit(ch);
    case POST_INPUT_LETTERS:
      return IsLetter(ch);
    case POST_INPUT_LETTERS_AND_DIGITS:
      return IsLetter(ch) || IsDigit(ch);
    case POST_INPUT_BY_FUNCTION:
      return filter != nullptr && filter(box.current, ch, AsEditPopup(field.popup)->text) != 0;
    default:
      return true;
  }
}

void Focus(InputBox& box, uint16_t index) {
  box.current = index;
  for (size_t i = 0; i < box.fields.size(); ++i)
    AsControl(box.fields[i].popup)->focused = i == index ? 1 : 0;
}

void PlaceCursor(const InputBox& box) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return;
  const TUI_EDIT_POPUP& edit = *AsEditPopup(box.fields[box.current].popup);
  const size_t length = std::u16string_view(edit.text == nullptr ? u"" : edit.text).size();
  const TUI_CONTROL& c = edit.popup.control;
  console->SetCursorPosition(console, c.column + 1 + length, c.row);
  console->EnableCursor(console, length <= edit.maximumLength);
}

void Turn(InputBox& box, TUI_INPUT_EVENT* input, PostInputFilter filter) {
  const TUI_CONTROL& frame = ControlOf(box.frame);
  const auto last = static_cast<uint16_t>(box.fields.size() - 1);
  input->methods->ClearAction(input);
  box.frame->methods->Draw(box.frame);
  for (size_t i = 0; i < box.fields.size(); ++i) {
    TUI_CONTROL& c = *AsControl(box.fields[i].popup);
    c.column = static_cast<uint16_t>(frame.column + box.offset);
    c.row = static_cast<uint16_t>(frame.row + i + 1);
    c.height = 1;
    box.fields[i].popup->methods->Draw(box.fields[i].popup);
  }
  MarkRowsDirty(frame.row >= 2 ? frame.row - 2u : 0u, frame.row + frame.height);
  FlushScreenBuffer();
  PlaceCursor(box);
  if (EFI_ERROR(input->methods->GetAction(input))) return;
  uint64_t code = KEYCODE_NONE;
  if (input->actionType == INPUT_ACTION_KEY) {
    code = MapKeyToAction(input->action.key, MapKeyByTable);
    if (!Accepts(box, filter, input->action.key, code)) return;
  }
  TUI_OBJECT* field = box.fields[box.current].popup;
  field->methods->HandleInput(field, input);
  switch (code) {
    case KEYCODE_UP:
      if (box.current > 0) Focus(box, box.current - 1);
      break;
    case KEYCODE_DOWN:
    case KEYCODE_TAB:
      if (box.current < last) Focus(box, box.current + 1);
      break;
    case KEYCODE_HOME:
      Focus(box, 0);
      break;
    case KEYCODE_END:
      Focus(box, last);
      break;
    case KEYCODE_ESCAPE:
      box.result = kResultAbandoned;
      break;
    case KEYCODE_ENTER:
      if (box.current < last)
        Focus(box, box.current + 1);
      else
        box.result = kResultDone;
      break;
    default:
      break;
  }
  PlaceCursor(box);
}

void CopyTexts(const InputBox& box) {
  for (const Field& field : box.fields) {
    const TUI_EDIT_POPUP& edit = *AsEditPopup(field.popup);
    const char16_t* text = edit.text == nullptr ? u"" : edit.text;
    const size_t length =
        std::min<size_t>(std::u16string_view(text).size(), field.caller->maximumLength);
    std::copy_n(text, length, field.caller->buffer);
    field.caller->buffer[length] = u'\0';
  }
}

// Runs the box with the field drawing in the edit popup's Draw slot and the console cursor
// shown, and puts both back afterwards.
void Run(InputBox& box, TUI_INPUT_EVENT* input, PostInputFilter filter) {
  auto& drawSlot = TUI_EDIT_POPUP_METHODS_TABLE.popup.control.object.Draw;
  const auto ownDraw = drawSlot;
  drawSlot = DrawField;
  gRunning = &box;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  const bool cursorShown =
      console != nullptr && console->Mode != nullptr && console->Mode->CursorVisible;
  if (console != nullptr) {
    console->EnableCursor(console, true);
    const TUI_CONTROL& frame = ControlOf(box.frame);
    console->SetAttribute(console, frame.colourA | frame.colourB);
  }
  Focus(box, 0);
  while (box.result == kNoResult) Turn(box, input, filter);
  if (console != nullptr) console->EnableCursor(console, cursorShown);
  gRunning = nullptr;
  drawSlot = ownDraw;
}

}  // namespace

EFI_STATUS EFIAPI RunInputDialog(EFI_HII_HANDLE strings, uint16_t titleId, POST_INPUT_FIELD* fields,
                                 uint16_t count, PostInputFilter filter) {
  if (strings == nullptr) return EFI_UNSUPPORTED;
  if (fields == nullptr || count == 0) return EFI_INVALID_PARAMETER;
  ApplicationTpl tpl;
  InputBox box;
  box.strings = strings;
  EFI_STATUS status = BuildFrame(box, titleId);
  if (EFI_ERROR(status)) return status;
  box.fields.resize(count);
  for (uint16_t i = 0; i < count; ++i) {
    box.fields[i].caller = &fields[i];
    status = BuildField(box, box.fields[i]);
    if (EFI_ERROR(status)) return status;
  }
  status = LayOut(box);
  if (EFI_ERROR(status)) return status;
  TUI_INPUT_EVENT* input = nullptr;
  if (EFI_ERROR(TuiInputEventCreate(&input))) return EFI_OUT_OF_RESOURCES;
  Run(box, input, filter);
  input->methods->Destroy(input, 1);
  if (box.result == kResultDone) CopyTexts(box);
  return box.result == kResultAbandoned ? EFI_ABORTED : EFI_SUCCESS;
}
