// Talking to the drivers that own interactive questions: the typed value of a control handed to
// the driver's Configuration Access callback with the browser action of the moment, what the
// driver leaves written back into the variable cache, and the driver's action request passed on
// to the screens.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/PerBinding.h"
#include "platform/uefi/HiiConfig.h"

namespace forms {

// What the engine asks a driver about a question; the browser action each one becomes.
enum QUESTION_REQUEST : UINTN {
  QUESTION_CHANGING = 1,  // followed by CHANGED when the driver accepts
  QUESTION_RETRIEVE = 2,
  QUESTION_FORM_OPEN = 3,
  QUESTION_FORM_CLOSE = 4,
  QUESTION_DEFAULT_STANDARD = 0x1000,
  QUESTION_DEFAULT_MANUFACTURING = 0x1001,
};

// Set by the screens while they handle a driver's request to discard values: what the driver
// was given then is not written back.
extern platform::PerBinding<bool> gDiscardRequested;
// The items of the ordered list being edited; 0 when none is.
extern platform::PerBinding<uint16_t> gOrderedListItemCount;

// The screens act on a driver's browser action request (reset, submit, exit, a form's submit,
// apply or discard) through the function they register here. Without one a request is traced
// and otherwise ignored.
using BrowserActionRequestHandler = EFI_STATUS (*)(EFI_BROWSER_ACTION_REQUEST request);
void SetBrowserActionRequestHandler(BrowserActionRequestHandler handler);

// Calls the Configuration Access callback of the driver that published `handle`. The lookup's
// error when the driver has none; the callback's error; else the status of acting on the
// driver's action request.
EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint8_t type,
                                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action);

// Asks the control's driver about its question. A driver without Configuration Access, or one
// that answers UNSUPPORTED, accepts a change: the value stays and SUCCESS is returned. Any other
// error to CHANGING restores the value remembered before the change. Nothing is written back for
// FORM_OPEN and FORM_CLOSE. UNSUPPORTED for a request outside QUESTION_REQUEST, and (for the
// defaults requests) when the driver leaves the default to the engine.
EFI_STATUS CallQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId,
                                uint64_t reserved, UINTN request);
// A link's CHANGING notice, carrying the link's prompt.
EFI_STATUS CallRefQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId);

// The value of an interactive control before a change (nothing for other controls; null forgets
// it), and the value about to be stored for a password. CallQuestionCallback consumes both.
void RememberPreviousValue(const SETUP_CONTROL_RECORD* control);
void RememberChangingValue(const SETUP_CONTROL_RECORD& control, const void* value);

// Runs the request for every interactive control of every page that has a handle.
void CallAllQuestionCallbacks(UINTN request);

}  // namespace forms
