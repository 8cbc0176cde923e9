// The message box and the extended message box of the POST screen services.
#include <algorithm>

#include "engine/support/ShiftState.h"
#include "engine/text/TextScreen.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/dialogs/DialogTexts.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

constexpr uint32_t kStyleClearScreen = 0x1000;
constexpr uint16_t kMostCustomButtons = 4;

ENGINE_MESSAGE_RECORD gMessageRecord{};
ENGINE_MESSAGE_RECORD gMessageExRecord{};

// The screen as it was before a box, put back once the box is answered: outside the front end
// the box itself leaves its cells behind.
class ScreenUnderBox {
 public:
  ScreenUnderBox() : saved_(SaveScreen()) {}
  ~ScreenUnderBox() {
    if (saved_ == nullptr) return;
    RestoreScreen(saved_);
    FlushScreenBuffer();
  }
  ScreenUnderBox(const ScreenUnderBox&) = delete;
  ScreenUnderBox& operator=(const ScreenUnderBox&) = delete;

 private:
  SCREEN_BUFFER* saved_;
};

struct LoopResult {
  uint8_t value = kNoResult;
};

EFI_STATUS TakeResult(void* context, TUI_OBJECT*, void* cookie) {
  const auto* result = static_cast<const TUI_RESULT_COOKIE*>(cookie);
  if (result != nullptr && result->kind == kResultCookieKind)
    static_cast<LoopResult*>(context)->value = result->result;
  return EFI_SUCCESS;
}

const POST_DIALOG_KEY* FindListedKey(const KEY_CODE_RECORD& pressed, const POST_DIALOG_KEY* keys,
                                     uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (keys[i].scanCode == pressed.ScanCode && keys[i].character == pressed.UnicodeChar &&
        MatchShiftState(pressed.KeyShiftState, keys[i].shiftState))
      return &keys[i];
  }
  return nullptr;
}

EFI_STATUS CopyCustomButtons(TUI_OBJECT* box, const uint16_t* ids, uint16_t count) {
  if (count == 0) return EFI_SUCCESS;
  auto copy = platform::MakePoolArray<EFI_STRING_ID>(count);
  if (!copy) return EFI_OUT_OF_RESOURCES;
  std::copy_n(ids, count, copy.get());
  TUI_MESSAGE_BOX* message = AsMessageBox(box);
  platform::FreePoolMemory(message->customButtons);
  message->customButtons = copy.release();
  message->customButtonCount = count;
  return EFI_SUCCESS;
}

// Runs the box until it reports a result or, with a key list, a listed key comes; a box without
// buttons and without a list ends at any key.
uint8_t RunExLoop(TUI_OBJECT* box, TUI_INPUT_EVENT* input, uint8_t type,
                  const POST_DIALOG_KEY* keys, uint16_t keyCount, POST_DIALOG_KEY* key) {
  LoopResult result;
  TUI_RESULT_COOKIE cookie{.kind = kResultCookieKind, .result = kNoResult};
  box->methods->SetNotify(box, &result, TakeResult, &cookie);
  while (result.value == kNoResult) {
    input->methods->ClearAction(input);
    box->methods->Draw(box);
    if (EFI_ERROR(input->methods->GetAction(input))) continue;
    const bool isKey = input->actionType == INPUT_ACTION_KEY;
    const KEY_CODE_RECORD pressed = input->action.key;
    box->methods->HandleInput(box, input);
    FlushScreenBuffer();
    if (!isKey) continue;
    if (keys != nullptr && keyCount != 0) {
      if (const POST_DIALOG_KEY* listed = FindListedKey(pressed, keys, keyCount)) {
        if (key != nullptr) *key = {listed->scanCode, listed->character, pressed.KeyShiftState};
        break;
      }
    } else if ((type & kMessageBoxButtonMask) == MESSAGE_BOX_NO_BUTTONS) {
      break;
    }
  }
  return result.value;
}

}  // namespace

EFI_STATUS EFIAPI RunMessageDialog(const char16_t* title, const char16_t* text, uint8_t type,
                                   uint8_t* result) {
  if (result != nullptr) *result = kNoResult;
  if (!SetDialogTexts(gMessageRecord, title, text)) return EFI_OUT_OF_RESOURCES;
  ScreenUnderBox under;
  const uint64_t shown = ShowMessageBox(&gMessageRecord, type);
  const auto pressed = static_cast<uint8_t>(shown & 0xFF);
  if (result != nullptr) *result = pressed;
  // A box that could not be built has no button to report.
  if (pressed == kNoResult) return EFI_ERROR(shown) ? EFI_OUT_OF_RESOURCES : EFI_DEVICE_ERROR;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RunMessageDialogEx(const char16_t* title, const char16_t* text,
                                     const char16_t* footer, uint32_t style, uint8_t type,
                                     const uint16_t* buttonIds, uint16_t buttonCount,
                                     const POST_DIALOG_KEY* keys, uint16_t keyCount,
                                     uint8_t* result, POST_DIALOG_KEY* key) {
  if (platform::SystemTable().ConOut == nullptr) return EFI_NOT_READY;
  const bool custom = (type & kMessageBoxButtonMask) == MESSAGE_BOX_CUSTOM;
  if (title == nullptr || text == nullptr || (custom && buttonIds == nullptr) ||
      (buttonCount != 0 && buttonIds == nullptr) || (keyCount != 0 && keys == nullptr))
    return EFI_INVALID_PARAMETER;
  if (custom && buttonCount > kMostCustomButtons) return EFI_UNSUPPORTED;
  if (!SetDialogTexts(gMessageExRecord, title, text)) return EFI_OUT_OF_RESOURCES;

  TUI_INPUT_EVENT*& shared = DialogInputEvent();
  const bool ownInput = shared == nullptr;
  if (ownInput && EFI_ERROR(TuiInputEventCreate(&shared))) return EFI_OUT_OF_RESOURCES;
  if ((style & kStyleClearScreen) != 0) ClearScreen();
  ScreenUnderBox under;
  EFI_STATUS status = EFI_SUCCESS;
  TUI_OBJECT* box =
      CreateMessageBox(gMessageExRecord, static_cast<uint8_t>(style & 0xFF), footer, &status);
  if (box != nullptr) status = CopyCustomButtons(box, buttonIds, buttonCount);
  if (box != nullptr && !EFI_ERROR(status)) {
    MethodsOf<TUI_MESSAGE_BOX_METHODS>(box).SetType(AsControl(box), type);
    const uint8_t pressed = RunExLoop(box, shared, type, keys, keyCount, key);
    if (pressed != kNoResult && result != nullptr) *result = pressed;
  } else if (result != nullptr) {
    *result = kNoResult;
  }
  if (box != nullptr) box->methods->Destroy(box, 1);
  if (ownInput) {
    shared->methods->Destroy(shared, 1);
    shared = nullptr;
  }
  return status;
}
