// Advanced Mode: the full setup screen. A fixed frame (tabs, the page area with its help line,
// the version line) around pages built from the form engine's pages, one scrolling list of
// control rows per page, built the first time it is needed.
#pragma once

#include <cstdint>

#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "screens/model/PageNode.h"

namespace screens {

inline constexpr uint16_t kMainFormId = 10001;
inline constexpr uint16_t kStartFormId = 10004;
inline constexpr uint16_t kNeverBuiltFormId = 10005;

// Builds the frame, the tabs and the pages of the forms listed for it; false without a frame.
bool BuildAdvancedMode();
// Shows the frame with the start form's page.
bool ShowAdvancedMode();
PageNode* AdvancedModeRoot();

// Shows the page of an engine page id, building it when needed.
void GoToForm(uint16_t pageId);
void BuildFormPages(uint32_t first, uint32_t end);
PageNode* FindFormPageNode(uint16_t pageId);
PageNode* FindFormPageNodeByFormId(uint16_t formId);
void FocusTabOfForm(uint16_t formId);
// The tab item last activated; null before the first.
PageItem* LastActivatedTab();

// Esc in the page area: the parent page, or the question whether to leave without saving.
void OnAdvancedModeEscape();

// Registers the widget classes of the build, the item events and the session's screens.
void InstallAdvancedMode();

// The form the next showing opens at (0: the start form), for the form browser's callers.
void OpenAdvancedModeAt(uint16_t formId);
// Frees the frame and every page built for the tables of one session, so that the next session
// builds them for its own tables.
void ReleaseAdvancedMode();

// The My Favorite tab and the tree map that edits it, which live above the Advanced Mode.
struct FavoriteScreens {
  void (*build)() = nullptr;           // with the session's screens, after the frame
  void (*beforeTabShown)() = nullptr;  // the My Favorite tab was activated
  void (*release)() = nullptr;         // the session's screens are freed
  void (*tablesChanged)() = nullptr;   // the engine merged drivers' changed forms
};
void InstallFavoriteScreens(const FavoriteScreens& screens);
// Appends one control's row to a page's list as the form pages build theirs.
using FormRowAppender = void (*)(PageNode* list, forms::SETUP_CONTROL_RECORD* control,
                                 uint16_t formId);
// Replaces the rows of a form's built page by those `fill` appends; the page's widgets follow.
void RefillFormPageRows(uint16_t formId, void (*fill)(PageNode* list, FormRowAppender append));

}  // namespace screens
