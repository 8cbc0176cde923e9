// The edit popup of a password or string question, run modally over the text screen, and the
// password checks the password control makes.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/hooks/HookDispatch.h"
#include "engine/security/Passwords.h"
#include "engine/support/HiiString.h"
#include "engine/support/Memory.h"
#include "engine/support/WideString.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"
#include "tui/TuiEditPopup.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"
#include "tui/controls/TuiTextQuestions.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

// The opcodes whose prompt the popup's copy replaces by the prompt it is given.
constexpr uint8_t kPromptedOpcodes[] = {0x05, 0x06, 0x07, 0x08, 0x0F, 0x1A, 0x1B, 0x1C, 0x23};
// The prompt's string id takes bytes 2 and 3 of the opcode, low byte first, right after the two
// header bytes.
constexpr size_t kPromptOffset = 2;

// Counts UTF-16 units, not screen columns, and takes null as an empty text.
size_t Length(const char16_t* text) {
  return text == nullptr ? 0 : std::u16string_view(text).size();
}

const uint8_t* Opcode(const TUI_CONTROL& c) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
}

// What the popup's notify function learns: Enter or Esc.
struct PromptResult {
  // kNoResult keeps the modal loop running until TakeResult stores one of the two answers below.
  uint8_t value = kNoResult;
};
constexpr uint8_t kEntered = 0;
constexpr uint8_t kCancelled = 1;

// The cookie tells the answers apart: RunPrompt registers the address of its change record, so a
// non-null cookie means the text was entered and null means it was cancelled.
EFI_STATUS TakeResult(void* context, TUI_OBJECT*, void* cookie) {
  static_cast<PromptResult*>(context)->value = cookie == nullptr ? kCancelled : kEntered;
  return EFI_SUCCESS;
}

// The input the loop reads: the text screen's, else the dialogs', else one of its own.
class PromptInput {
 public:
  // After construction get() may still be null, when there is no event to borrow and none could be
  // created; RunPrompt checks for that.
  PromptInput() {
    if (TUI_SCREEN* screen = TextScreen(); screen != nullptr && screen->inputEvent != nullptr) {
      event_ = screen->inputEvent;
    } else if (DialogInputEvent() != nullptr) {
      event_ = DialogInputEvent();
    } else if (!EFI_ERROR(TuiInputEventCreate(&event_))) {
      owned_ = true;
    }
  }
  ~PromptInput() {
    // A borrowed event belongs to the screen or the dialogs and must outlive this prompt. Copying
    // is disabled below because two owners would destroy the same event twice.
    if (owned_) event_->methods->Destroy(event_, 1);
  }
  PromptInput(const PromptInput&) = delete;
  PromptInput& operator=(const PromptInput&) = delete;
  TUI_INPUT_EVENT* get() const { return event_; }

 private:
  TUI_INPUT_EVENT* event_ = nullptr;
  bool owned_ = false;
};

void PlaceCursor(const TUI_EDIT_POPUP& edit, bool masked) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return;
  const TUI_CONTROL& c = edit.popup.control;
  console->SetAttribute(console, c.colourB | c.colourA);
  if (masked) {
    // The masked text is one line on the first entry row.
    const uint16_t width = std::max<uint16_t>(c.width, 1);
    // Counts up from the bottom of the box by the rows the maximum length fills: with row 8,
    // height 7, width 30 and a maximum of 64, it gives 8 + 7 - 2 - 2 = 11. The width is at least 1
    // so that the division is defined.
    const uint64_t row = uint64_t{c.row} + c.height - 2 - edit.maximumLength / width;
    console->SetCursorPosition(console, c.column + Length(edit.text) + 1, row);
  } else {
    console->SetCursorPosition(console, edit.cursorColumn, edit.cursorRow);
  }
  console->EnableCursor(console, true);
}

// Runs the edit popup until it is entered or cancelled. *text is replaced only after Enter and a
// successful copy; on Esc, which returns UNSUPPORTED, and on errors the caller keeps the old
// string. The result, the change record, the control record and the opcode copy are locals the
// popup is given access to, so it is destroyed before they go.
EFI_STATUS RunPrompt(TUI_CONTROL* control, EFI_STRING_ID prompt, char16_t** text, bool masked) {
  const uint8_t* op = Opcode(*control);
  if (op == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  PromptInput input;
  if (input.get() == nullptr) return EFI_OUT_OF_RESOURCES;
  // The popup reads its title and maximum from a copy of the question's opcode.
  const size_t length = op[1] & 0x7F;
  PoolPtr<uint8_t> copy = platform::MakePoolArray<uint8_t>(std::max<size_t>(length, 4));
  if (!copy) return EFI_OUT_OF_RESOURCES;
  std::memcpy(copy.get(), op, length);
  if (std::find(std::begin(kPromptedOpcodes), std::end(kPromptedOpcodes), op[0]) !=
          std::end(kPromptedOpcodes) &&
      length >= kPromptOffset + 2) {
    // Only the copy is patched. The question's own opcode stays as it is, and the popup still
    // takes its title from where it expects a prompt.
    copy.get()[kPromptOffset] = static_cast<uint8_t>(prompt);
    copy.get()[kPromptOffset + 1] = static_cast<uint8_t>(prompt >> 8);
  }
  forms::SETUP_CONTROL_RECORD record = control->control;
  record.flags |= forms::SETUP_CONTROL_ACTIVE;
  record.ifrOpcode = reinterpret_cast<uintptr_t>(copy.get());
  // With this handle, QuestionOpcode in the popup code returns 0 for the record, so the title is
  // not treated as that of a password question.
  if (masked) record.hiiHandle = OwnHiiHandle();

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  const bool cursorShown =
      console != nullptr && console->Mode != nullptr && console->Mode->CursorVisible;
  TUI_OBJECT* popup = nullptr;
  EFI_STATUS status = TuiEditPopupCreate(&popup);
  if (EFI_ERROR(status)) return status;
  const auto& methods = MethodsOf<TUI_EDIT_POPUP_METHODS>(popup);
  // The type and the starting text are set before Init runs.
  methods.SetType(AsControl(popup), masked ? EDIT_POPUP_MASKED : EDIT_POPUP_PLAIN);
  methods.SetText(AsControl(popup), *text);
  status = popup->methods->Init(popup, &record);
  PromptResult result;
  TUI_EDIT_CHANGE change{};
  if (!EFI_ERROR(status)) {
    popup->methods->SetNotify(popup, &result, TakeResult, &change);
    TUI_EDIT_POPUP& edit = *AsEditPopup(popup);
    methods.popup.control.Resize(AsControl(popup), edit.popup.control.width,
                                 edit.popup.control.height);
    TUI_INPUT_EVENT* event = input.get();
    platform::TraceHex("text prompt: ", prompt);
    bool placeCursor = true;
    while (result.value == kNoResult) {
      event->methods->ClearAction(event);
      popup->methods->Draw(popup);
      FlushScreenBuffer();
      // The console cursor is moved only on the first pass and after input the popup handled. A
      // pass without an action just redraws and asks again.
      if (placeCursor) PlaceCursor(edit, masked);
      placeCursor = false;
      if (event->methods->GetAction(event) != EFI_SUCCESS) continue;
      placeCursor = popup->methods->HandleInput(popup, event) == EFI_SUCCESS;
    }
    // Puts the cursor back as it was found, since PlaceCursor switched it on.
    if (console != nullptr) console->EnableCursor(console, cursorShown);
    if (result.value == kEntered) {
      // Copied before the old text is cleared, so running out of memory does not cost the caller
      // the previous value.
      char16_t* entered = DuplicateString(edit.text == nullptr ? u"" : edit.text);
      if (entered == nullptr) {
        status = EFI_OUT_OF_RESOURCES;
      } else {
        ClearAndFreeString(text);
        *text = entered;
      }
    } else {
      status = EFI_UNSUPPORTED;
    }
  }
  popup->methods->Destroy(popup, 1);
  return status;
}

bool IsUpperCasedVariable(uint32_t index) {
  return index == forms::kPasswordVariable || index == forms::kHddSecurityVariable;
}

}  // namespace

EFI_STATUS PromptPasswordText(TUI_CONTROL* control, EFI_STRING_ID prompt, char16_t** text) {
  return RunPrompt(control, prompt, text, true);
}

EFI_STATUS PromptStringText(TUI_CONTROL* control, EFI_STRING_ID prompt, char16_t** text) {
  return RunPrompt(control, prompt, text, false);
}

// Compares the typed text with the stored value over the question's full maximum length, not just
// up to the terminator. False also covers a zero maximum and a failed allocation, so it does not
// prove that the text differs.
bool VerifyCurrentPassword(const TUI_CONTROL& control, const char16_t* typed) {
  const uint64_t maximum = forms::ifr::GetMaximumValue(Opcode(control));
  // Two bytes for each character: a maximum of 20 gives 40 bytes. The cap keeps the size at 65534
  // bytes or less.
  const size_t bytes = static_cast<size_t>(std::min<uint64_t>(maximum, 0x7FFF)) * 2;
  if (bytes == 0) return false;
  PoolPtr<uint8_t> stored = platform::MakePoolArray<uint8_t>(bytes);
  PoolPtr<uint8_t> entered = platform::MakePoolArray<uint8_t>(bytes + sizeof(char16_t));
  if (!stored || !entered) return false;
  std::memset(stored.get(), 0, bytes);
  // The extra character stays zero and terminates the text even when it fills the whole maximum.
  // The zeros behind a shorter text take part in the encoding and the comparison.
  std::memset(entered.get(), 0, bytes + sizeof(char16_t));
  forms::GetVariableValue(control.control.variableIndex,
                          forms::ifr::GetVariableOffset(control.control), bytes, stored.get(),
                          false);
  auto* text = reinterpret_cast<char16_t*>(entered.get());
  std::memcpy(text, typed == nullptr ? u"" : typed,
              std::min(Length(typed) * sizeof(char16_t), bytes));
  // Upper-casing has to come before the encoding, which works on the final characters.
  if (IsUpperCasedVariable(control.control.variableIndex))
    ConvertToUpperCase(text, bytes / sizeof(char16_t));
  if (forms::GetPasswordControlState(control.control))
    RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, text, bytes);
  const bool same = std::memcmp(stored.get(), entered.get(), bytes) == 0;
  // Neither copy of the secret stays in freed memory.
  volatile uint8_t* wipe = stored.get();
  // The volatile pointer keeps the compiler from dropping these writes as useless just before the
  // memory is freed.
  for (size_t i = 0; i < bytes; ++i) wipe[i] = 0;
  wipe = entered.get();
  for (size_t i = 0; i < bytes + sizeof(char16_t); ++i) wipe[i] = 0;
  return same;
}
