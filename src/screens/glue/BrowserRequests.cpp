#include "screens/glue/BrowserRequests.h"

#include "forms/callbacks/QuestionCallback.h"
#include "forms/records/FormTables.h"
#include "forms/save/PageSubmit.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/launch/FrontEnd.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

// Page ids 0 and 1 stand for the top level: a page below them has a page to go back to.
constexpr uint16_t kTopLevelParent = 1;

}  // namespace

EFI_STATUS GoBackOrExit() {
  const forms::SETUP_PAGE_RECORD* page = forms::GetPage(Navigation().currentEnginePage);
  if (page == nullptr || page->hiiHandle == nullptr) return EFI_INVALID_PARAMETER;
  if (page->parentPageId > kTopLevelParent) {
    GoToForm(page->parentPageId);
    return EFI_INVALID_PARAMETER;
  }
  OpenConfirmLeaveSetupPage();
  return EFI_SUCCESS;
}

EFI_STATUS OnBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  // The text screen answers drivers itself; these screens only while they are up.
  if (gSetupFrontEndRunning == 0) return EFI_SUCCESS;
  const uint16_t page = Navigation().currentEnginePage;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      OpenConfirmReset();
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      OpenConfirmSaveExit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      OpenConfirmExit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      forms::SavePageValues(page);
      GoBackOrExit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      forms::gDiscardRequested.Get() = true;
      forms::LoadPageValues(page);
      GoBackOrExit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      forms::SavePageValues(page);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      forms::gDiscardRequested.Get() = true;
      forms::LoadPageValues(page);
      break;
    default:
      break;
  }
  forms::ClearVisitedPages();
  return EFI_SUCCESS;
}

void InstallBrowserRequests() { forms::SetBrowserActionRequestHandler(OnBrowserActionRequest); }

}  // namespace screens
