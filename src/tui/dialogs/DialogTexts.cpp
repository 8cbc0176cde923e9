#include "tui/dialogs/DialogTexts.h"

#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/SetHiiString.h"
#include "engine/support/HiiString.h"

namespace {

bool SetText(EFI_STRING_ID& id, const char16_t* text) {
  const char16_t* shown = text == nullptr ? u"" : text;
  uint16_t set = SetStringAllLanguagesText(OwnHiiHandle(), id, shown);
  // A kept id that the package no longer has (its strings were registered again) gives way to
  // a new one.
  if (set == kNoStringId && id != 0) set = SetStringAllLanguagesText(OwnHiiHandle(), 0, shown);
  if (set == kNoStringId) return false;
  id = set;
  return true;
}

}  // namespace

bool SetDialogTexts(ENGINE_MESSAGE_RECORD& record, const char16_t* title, const char16_t* text) {
  record.hiiHandle = OwnHiiHandle();
  return SetText(record.title, title) && SetText(record.text, text);
}

TUI_OBJECT* CreateMessageBox(const ENGINE_MESSAGE_RECORD& record, uint8_t style,
                             const char16_t* footer, EFI_STATUS* status) {
  TUI_OBJECT* box = nullptr;
  *status = TuiMessageBoxCreate(&box);
  if (EFI_ERROR(*status)) return nullptr;
  AsMessageBox(box)->style = style;
  *status = TuiMessageBoxSetFooter(box, footer);
  if (EFI_ERROR(*status)) {
    box->methods->Destroy(box, 1);
    return nullptr;
  }
  forms::SETUP_CONTROL_RECORD init{};
  init.hiiHandle = OwnHiiHandle();
  init.flags = forms::SETUP_CONTROL_ACTIVE;
  init.ifrOpcode = reinterpret_cast<uintptr_t>(&record);
  *status = box->methods->Init(box, &init);
  if (EFI_ERROR(*status)) {
    box->methods->Destroy(box, 1);
    return nullptr;
  }
  return box;
}
