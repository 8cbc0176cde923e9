// The Ok/Cancel dialog that the front end asks its questions with: a title, a text and an
// action code that both buttons carry; Ok and Cancel act by the code.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/widgets/NoteEditor.h"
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
  CONFIRM_SAVE_BOOT_ORDER = 15,
  CONFIRM_LEAVE_SETUP_PAGE = 16,
  CONFIRM_CLEAR_PASSWORD = 18,
  CONFIRM_REOPEN_PASSWORD = 19,
  CONFIRM_CLOSE = 20,
  CONFIRM_LEAVE_MODAL = 22,
  CONFIRM_SHOW_FRONT_PAGE = 24,
  // The note editor asks with this code itself.
  CONFIRM_NOTE_LINE_LIMIT = gui::widgets::CONFIRM_NOTE_LINE_LIMIT,
};

// The screens around the front page that some answers lead to. A screen that is not there
// leaves the answer on the screen shown before the question; leaving setup for a front page
// that is not there leaves setup.
struct FrontPageScreens {
  void (*showFrontPage)() = nullptr;  // shows it and makes it the current screen
  void (*showBootPage)() = nullptr;
  void (*showBbsMenu)() = nullptr;
  // The boot order the Boot page was given and not yet saved, handed over once (empty: none).
  std::vector<uint16_t> (*takeNewBootOrder)() = nullptr;
  // Stores the front page's rearranged buttons, at a save that leaves setup.
  void (*saveLayoutOrder)() = nullptr;
};
void InstallFrontPageScreens(const FrontPageScreens& screens);

// What the answers to the password dialog's questions do: clear the dialog's question, or
// show the dialog again with its fields empty.
struct PasswordAnswers {
  void (*clear)() = nullptr;
  void (*reopen)() = nullptr;
};
void InstallPasswordAnswers(const PasswordAnswers& answers);

void BuildConfirmDialog();
PageNode* ConfirmDialogRoot();
// Lets the dialog's tree go; the next launch builds it again (host tests, whose firmware goes
// between them).
void ReleaseConfirmDialog();
// Puts the texts (strings of the program's own package) and the code into the dialog and shows
// it; nothing happens without the dialog.
void OpenConfirmDialog(uint16_t titleId, uint16_t textId, uint32_t code);
void OpenConfirmExit();
void OpenConfirmSaveReset();
void OpenConfirmSaveExit();
void OpenConfirmSaveValues();
void OpenConfirmLoadPrevious();
void OpenConfirmLoadDefaults();
void OpenConfirmSaveUserDefaults();
void OpenConfirmRestoreUserDefaults();
void OpenConfirmReset();
// The Boot page's "Save & Exit Setup?": Ok writes its new boot order, then the front page.
void OpenConfirmSaveBootOrder();
// The BBS menu's question on its way back to the front page.
void OpenConfirmShowFrontPage();
// "Quit without saving?" on the way from a setup page to the front page: Ok discards the
// changes and ends the setup session while the main loop goes on.
void OpenConfirmLeaveSetupPage();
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
