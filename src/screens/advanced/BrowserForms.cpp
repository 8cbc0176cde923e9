/*
 * Drops any screens and session built before, runs the graphical setup opened at the caller's
 * form, then puts the opening form back to 0, drops everything again and returns the status of the
 * run.
 */
#include "screens/advanced/BrowserForms.h"

#include "platform/Trace.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/launch/FrontEnd.h"
#include "screens/session/SetupSession.h"

namespace screens {

EFI_STATUS ShowBrowserForms(uint16_t formId, EFI_BROWSER_ACTION_REQUEST* request) {
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  ReleaseAdvancedMode();
  ForgetSetupSession();
  OpenAdvancedModeAt(formId);
  platform::TraceHex("lumo: showing a caller's forms at form ", formId);
  const EFI_STATUS status = RunGraphicalSetup();
  OpenAdvancedModeAt(0);
  ReleaseAdvancedMode();
  ForgetSetupSession();
  platform::TraceHex("lumo: caller's forms left, status ", status);
  return status;
}

}  // namespace screens
