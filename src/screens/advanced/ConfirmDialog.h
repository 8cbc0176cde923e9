// The Ok/Cancel dialog that the front end asks its questions with: a title, a text and an
// action code that both buttons carry; Ok and Cancel act by the code.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

enum CONFIRM_ACTION : uint32_t {
  CONFIRM_SAVE_AND_EXIT = 1,
  CONFIRM_EXIT_WITHOUT_SAVING = 2,
  CONFIRM_SAVE_VALUES = 3,
  CONFIRM_LOAD_PREVIOUS = 4,
  CONFIRM_LOAD_OPTIMIZED = 5,
  CONFIRM_SAVE_USER_DEFAULTS = 6,
  CONFIRM_RESTORE_USER_DEFAULTS = 7,
  CONFIRM_SAVE_AND_RESET = 9,
  CONFIRM_RESET_WITHOUT_SAVING = 10,
  CONFIRM_SAVE_BOOT_ORDER = 15,   // leaving the Boot page
  CONFIRM_LEAVE_SETUP_PAGE = 16,  // leaving the setup pages for the front page
  CONFIRM_CLOSE = 20,
  CONFIRM_LEAVE_MODAL = 22,
  CONFIRM_SHOW_FRONT_PAGE = 24,  // leaving the BBS menu
};

void BuildConfirmDialog();
PageNode* ConfirmDialogRoot();
// Puts the texts (strings of the program's own package) and the code into the dialog and shows
// it; nothing happens without the dialog.
void OpenConfirmDialog(uint16_t titleId, uint16_t textId, uint32_t code);
void OpenConfirmExit();
// "Quit without saving?" on the setup pages: Ok throws the edits away and shows the front page.
void OpenConfirmLeaveSetupPage();
void OpenConfirmSaveReset();
void OpenConfirmSaveExit();
void OpenConfirmSaveValues();
void OpenConfirmLoadPrevious();
void OpenConfirmLoadDefaults();
void OpenConfirmSaveUserDefaults();
void OpenConfirmRestoreUserDefaults();
void OpenConfirmReset();
// The key list; only while the Advanced Mode is shown.
void OpenGeneralHelp();
// Gives the whole-setup actions of the setup pages' action rows to these questions.
void RegisterConfirmActions();
// Raises the refresh of every screen that shows setup values, after values changed underneath.
void MarkScreensForRefresh();
// The question the dialog shows now.
uint32_t ConfirmDialogCode();
// Shows a notice and waits in a modal loop until it is closed.
void ShowNoticeModal(uint16_t titleId, uint16_t textId);

// Asks in a modal loop with the given button captions; a `cancelId` of 0 shows the Ok button
// alone, in the middle of the band. True when the user chose the Ok button, false for the other
// one or Esc (and when there is no dialog). The dialog has both buttons again afterwards.
bool RunConfirmModal(uint16_t titleId, uint16_t textId, uint16_t okId, uint16_t cancelId);

bool ConfirmModalRunning();
void EndConfirmModal();

}  // namespace screens
