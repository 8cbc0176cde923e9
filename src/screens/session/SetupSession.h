// The setup session: the first entry into setup in a boot parses the forms and loads the
// variables, lets the board adjust them, keeps a copy of every variable as it was on entry, and
// builds the screens; every entry then shows the first screen.
#pragma once

#include <cstdint>

#include "engine/post/BoardSetupVariables.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "platform/uefi/Base.h"

namespace screens {

// The main setup form set; its pages are the ones the front end finds by form id alone.
inline constexpr EFI_GUID kMainFormSetGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

// Builds the screens of a session and shows its first one; the front end installs it. False
// when no screen could be built.
using SessionScreensFunction = bool (*)();
void InstallSessionScreens(SessionScreensFunction build, SessionScreensFunction show);

// SUCCESS once the first screen is shown. The failure of the parse or of the variable cache is
// returned before any screen is built, and so is NOT_READY when the build has no screens: the
// launch then leaves the front end without running its main loop.
EFI_STATUS StartSetupSession();
// Puts the session language back when the user changed it without saving.
void ExitSetupSession();
// Makes the next StartSetupSession prepare its forms and build its screens again: a session
// over other tables (the form browser's caller's) came in between.
void ForgetSetupSession();

bool SessionPrepared();
// The session marks the engine's parse tables for release when it prepared them; the launch
// releases them once the front end is down, unless the session built its screens on them (a
// later entry shows those screens again).
void MarkSessionTablesForRelease();
void ReleaseSessionTablesIfMarked();
// `Setup` byte 453 as the session read it: non-zero drops the small logo of the frame.
uint8_t HideSmallLogoSetting();
// The values of every variable as they were when setup was first entered in this boot.
forms::VariableCacheArray& EntrySnapshot();

// The first page with an HII handle and that form id in the main form set (or in a form set
// without a GUID record); pages of every other form set are passed over. Null when none.
forms::SETUP_PAGE_RECORD* FindEnginePage(uint16_t formId);
// The same for a form set given by its GUID.
forms::SETUP_PAGE_RECORD* FindEnginePageByFormAndGuid(uint16_t formId, const EFI_GUID& formSet);

// The refresh countdown a form control reloads with: date and time controls count the IFR
// interval in fifths, others in tenths (an item interval of its own replaces that). A non-zero
// interval never becomes 0, which would stop the refresh for good.
uint8_t ControlRefreshCountdown(const forms::SETUP_CONTROL_RECORD& control, uint8_t itemInterval);

}  // namespace screens
