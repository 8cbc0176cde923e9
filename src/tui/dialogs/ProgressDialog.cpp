// The progress box of the POST screen services: opened, updated and closed by its caller, who
// keeps the box's handle between the calls.
#include "LumoStrings.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/input/KeyCodeInput.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "tui/dialogs/DialogTexts.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

// The progress box always shows its title and text through these two strings.
constexpr EFI_STRING_ID kProgressTitle = strings::STR_PROGRESS_TITLE;
constexpr EFI_STRING_ID kProgressText = strings::STR_PROGRESS_TEXT;
constexpr uint8_t kProgressStyle = 0;

ENGINE_MESSAGE_RECORD gProgressRecord{};

EFI_STATUS Open(const char16_t* title, const char16_t* text, const char16_t* footer,
                void** dialog) {
  gProgressRecord = {.title = kProgressTitle, .hiiHandle = OwnHiiHandle(), .text = kProgressText};
  if (!SetDialogTexts(gProgressRecord, title, text)) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = EFI_SUCCESS;
  TUI_OBJECT* box = CreateMessageBox(gProgressRecord, kProgressStyle, footer, &status);
  if (box == nullptr) return EFI_ERROR(status) ? status : EFI_UNSUPPORTED;
  AsMessageBox(box)->percent = 0;
  // Closing puts back what the box covered, whatever the POST phase.
  if (AsMessageBox(box)->savedScreen == nullptr) AsMessageBox(box)->savedScreen = SaveScreen();
  MethodsOf<TUI_MESSAGE_BOX_METHODS>(box).SetType(AsControl(box), MESSAGE_BOX_PROGRESS);
  *dialog = box;
  box->methods->Draw(box);
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

// A new text becomes the prompt of the SUBTITLE the box's message child shows.
void SetProgressText(TUI_MESSAGE_BOX& box, const char16_t* text) {
  const uint16_t id = AddStringInAllLanguages(OwnHiiHandle(), text);
  if (id == 0xFFFF || box.childOpcode == nullptr) return;
  box.childOpcode[2] = static_cast<uint8_t>(id);
  box.childOpcode[3] = static_cast<uint8_t>(id >> 8);
}

EFI_STATUS Update(TUI_OBJECT* box, const char16_t* text, uint8_t percent, POST_DIALOG_KEY* key) {
  AsMessageBox(box)->percent = percent;
  if (text != nullptr) SetProgressText(*AsMessageBox(box), text);
  box->methods->Draw(box);
  FlushScreenBuffer();
  KEY_CODE_RECORD pressed{};
  if (!EFI_ERROR(ReadKeyTimed(&pressed)) && key != nullptr)
    *key = {pressed.ScanCode, pressed.UnicodeChar, pressed.KeyShiftState};
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI RunProgressDialog(uint8_t action, const char16_t* title, const char16_t* text,
                                    const char16_t* footer, uint8_t percent, void** dialog,
                                    POST_DIALOG_KEY* key) {
  if (action != PROGRESS_OPEN && action != PROGRESS_UPDATE && action != PROGRESS_CLOSE)
    return EFI_SUCCESS;
  // Every action works through the caller's handle.
  if (dialog == nullptr) return EFI_UNSUPPORTED;
  if (action == PROGRESS_OPEN) return Open(title, text, footer, dialog);
  auto* box = static_cast<TUI_OBJECT*>(*dialog);
  if (box == nullptr) return EFI_UNSUPPORTED;
  if (action == PROGRESS_UPDATE) return Update(box, text, percent, key);
  RestoreScreen(AsMessageBox(box)->savedScreen);
  box->methods->Destroy(box, 1);
  FlushScreenBuffer();
  *dialog = nullptr;
  return EFI_SUCCESS;
}
