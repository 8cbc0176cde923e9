// The modal loop of the text message box.
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"

TUI_INPUT_EVENT*& DialogInputEvent() {
  static TUI_INPUT_EVENT* event = nullptr;
  return event;
}

namespace {

struct LoopResult {
  uint8_t value = kNoResult;
};

EFI_STATUS TakeResult(void* context, TUI_OBJECT*, void* cookie) {
  const auto* result = static_cast<const TUI_RESULT_COOKIE*>(cookie);
  if (result != nullptr && result->kind == kResultCookieKind) {
    static_cast<LoopResult*>(context)->value = result->result;
  }
  return EFI_SUCCESS;
}

uint8_t RunModal(TUI_OBJECT* box, TUI_INPUT_EVENT* input) {
  LoopResult result;
  TUI_RESULT_COOKIE cookie{.kind = kResultCookieKind, .result = kNoResult};
  box->methods->SetNotify(box, &result, TakeResult, &cookie);
  while (result.value == kNoResult) {
    input->methods->ClearAction(input);
    box->methods->Draw(box);
    if (EFI_ERROR(input->methods->GetAction(input))) continue;
    if (EFI_ERROR(box->methods->HandleInput(box, input))) result.value = kNoResult;
    FlushScreenBuffer();
  }
  return result.value;
}

uint64_t Failed(EFI_STATUS status) { return (status & ~uint64_t{0xFF}) | kNoResult; }

}  // namespace

uint64_t ShowMessageBox(const ENGINE_MESSAGE_RECORD* message, uint8_t type) {
  TUI_OBJECT* box = nullptr;
  EFI_STATUS status = TuiMessageBoxCreate(&box);
  if (EFI_ERROR(status)) return Failed(status);
  forms::SETUP_CONTROL_RECORD record{};
  record.hiiHandle = OwnHiiHandle();
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.ifrOpcode = reinterpret_cast<uintptr_t>(message);
  status = message == nullptr ? EFI_INVALID_PARAMETER : box->methods->Init(box, &record);
  if (EFI_ERROR(status)) {
    box->methods->Destroy(box, 1);
    return Failed(status);
  }
  MethodsOf<TUI_MESSAGE_BOX_METHODS>(box).SetType(AsControl(box), type);
  platform::TraceHex("text message box: ", message->text);

  TUI_INPUT_EVENT*& shared = DialogInputEvent();
  const bool ownInput = shared == nullptr;
  if (ownInput && EFI_ERROR(TuiInputEventCreate(&shared))) {
    box->methods->Destroy(box, 1);
    return Failed(EFI_OUT_OF_RESOURCES);
  }
  const uint8_t result = RunModal(box, shared);
  if (ownInput) {
    shared->methods->Destroy(shared, 1);
    shared = nullptr;
  }
  box->methods->Destroy(box, 1);
  platform::Trace("text message box closed\n");
  return result;
}
