#include "screens/popups/MessageBox.h"

#include "LumoStrings.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

constexpr uint16_t kNoString = 0xFFFF;

// The string ids each service fills with its texts, reused so that the package does not grow
// with every box.
struct ReusedTexts {
  uint16_t title = 0;
  uint16_t text = 0;
};
ReusedTexts gGuiTexts;
ReusedTexts gByIdTexts;

uint16_t Keep(uint16_t& id, const char16_t* text) {
  const uint16_t kept = SetStringAllLanguagesText(OwnHiiHandle(), id, text != nullptr ? text : u"");
  if (kept != kNoString) id = kept;
  return kept == kNoString ? 0 : kept;
}

EFI_STATUS Answer(const MESSAGE_RECORD& record, uint8_t type, uint8_t* result) {
  const uint32_t answer = RunMessageBox(record, type);
  if (result != nullptr) *result = static_cast<uint8_t>(answer);
  return EFI_SUCCESS;
}

}  // namespace

uint32_t RunMessageBox(const MESSAGE_RECORD& record, uint8_t type) {
  if (ConfirmDialogRoot() == nullptr) return kMessageBoxRefused;
  bool ok = false;
  switch (type) {
    case MESSAGE_BOX_OK:
      ok = RunConfirmModal(record.titleId, record.textId, strings::STR_BUTTON_OK, 0);
      break;
    case MESSAGE_BOX_YES_NO:
      ok = RunConfirmModal(record.titleId, record.textId, strings::STR_BUTTON_YES,
                           strings::STR_BUTTON_NO);
      break;
    default:
      ok = RunConfirmModal(record.titleId, record.textId, strings::STR_BUTTON_OK,
                           strings::STR_BUTTON_CANCEL);
      break;
  }
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nav.currentItem);
  return ok ? kMessageBoxAccepted : kMessageBoxRefused;
}

EFI_STATUS ShowGuiMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                             uint8_t* result) {
  MESSAGE_RECORD record;
  record.titleId = Keep(gGuiTexts.title, title);
  record.textId = Keep(gGuiTexts.text, text);
  return Answer(record, type, result);
}

EFI_STATUS MessageBoxById(uint16_t titleId, const char16_t* text, uint8_t type, uint8_t* result) {
  MESSAGE_RECORD record;
  record.titleId = titleId;
  record.textId = Keep(gByIdTexts.text, text);
  return Answer(record, type, result);
}

EFI_STATUS MessageBoxByIds(uint16_t titleId, uint16_t textId, uint8_t type, uint8_t* result) {
  return Answer({titleId, textId}, type, result);
}

}  // namespace screens
