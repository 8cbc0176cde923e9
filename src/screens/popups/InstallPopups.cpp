#include "screens/popups/InstallPopups.h"

#include "engine/post/PostScreenProtocol.h"
#include "engine/services/SetupServices.h"
#include "gui/widgets/TextField.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/events/ItemEvents.h"
#include "screens/glue/BrowserRequests.h"
#include "screens/glue/HotKeys.h"
#include "screens/launch/FrontEndMain.h"
#include "screens/lumo/LumoMode.h"
#include "screens/popups/BootMenuPopup.h"
#include "screens/popups/DateTimeDialog.h"
#include "screens/popups/EditBox.h"
#include "screens/popups/LanguagePopup.h"
#include "screens/popups/LastModifiedDialog.h"
#include "screens/popups/MessageBox.h"
#include "screens/popups/PasswordDialog.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/ProgressBox.h"
#include "screens/popups/SaveResetDialog.h"
#include "screens/popups/SelectionBox.h"

namespace screens {
namespace {

EFI_STATUS EFIAPI LentMessageDialog(const char16_t* title, const char16_t* text, uint8_t boxType,
                                    uint8_t* pressed) {
  return ShowGuiMessageBox(title, text, boxType, pressed);
}

EFI_STATUS EFIAPI LentSelectionDialog(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
                                      POST_SELECTION_ITEM* items, uint16_t count,
                                      uint16_t* selection) {
  return ShowSelectionBox(strings, titleId, helpId, items, count, selection);
}

// The box is the front end's only one: the caller's handle for it is this token.
uint8_t gProgressToken = 0;

EFI_STATUS EFIAPI LentProgressDialog(uint8_t action, const char16_t* title, const char16_t* text,
                                     const char16_t* footer, uint8_t percent, void** dialog,
                                     POST_DIALOG_KEY*) {
  if (action == PROGRESS_OPEN && dialog != nullptr) *dialog = &gProgressToken;
  const void* context = dialog != nullptr ? *dialog : nullptr;
  return ShowProgressBox(action, title, text, footer, percent, context);
}

EFI_STATUS EFIAPI LentEditBox(const char16_t* title, const char16_t* prompt, uint8_t,
                              char16_t* text, uint16_t maximumLength) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  RunEditBoxWithTexts(title, prompt, text, maximumLength);
  return EFI_SUCCESS;
}

SETUP_FRONT_END_SERVICES gFrontEndServices = {LentEditBox, nullptr, nullptr, nullptr};

}  // namespace

void LendOcProfileScreen(decltype(SETUP_FRONT_END_SERVICES::launchOcProfileScreen) launch) {
  gFrontEndServices.launchOcProfileScreen = launch;
}

void InstallPopups() {
  InstallPopupLists();
  FrameButtonScreens frame;
  frame.languagePopup = ShowLanguagePopupUnder;
  frame.lastModified = ShowLastModifiedDialog;
  frame.dateTime = OpenDateTimeDialog;
  InstallFrameButtonScreens(frame);
  InstallBrowserRequests();
  InstallDateTimeDialog();
  InstallEditBox();
  InstallSaveResetOpener(OpenSaveResetDialog);
  InstallLumoBootMenu(OpenBootMenuPopup);
  InstallPasswordDialogOpener(OpenPasswordDialog);
  LentPostDialogs lent;
  lent.message = LentMessageDialog;
  lent.selection = LentSelectionDialog;
  lent.progress = LentProgressDialog;
  InstallLentPostDialogs(lent);
  gFrontEndServices.textEntryCommitFlags = gui::widgets::TextEntryCommitFlagsWord();
  InstallSetupFrontEndServices(&gFrontEndServices);
}

}  // namespace screens
