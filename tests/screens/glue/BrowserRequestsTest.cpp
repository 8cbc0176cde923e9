#include "screens/glue/BrowserRequests.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/parse/HiiFormSets.h"
#include "gui/runtime/Application.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/launch/FrontEnd.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/InstallPopups.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/FrontEndOnBoardCache.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

class BrowserRequestsTest : public test::FrontEndOnBoardCache {
 protected:
};

// The whole-setup requests ask their question; the form-level ones on a page the front end does
// not show ask nothing; unknown requests are answered with success too.
TEST_F(BrowserRequestsTest, EachRequestAsksItsQuestion) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  RegisterBuiltWidgetClasses();
  InstallPopups();
  static std::vector<uint32_t> asked;
  static std::vector<EFI_STATUS> answers;
  asked.clear();
  answers.clear();
  InstallSessionScreens(
      [] {
        BuildConfirmDialog();
        return true;
      },
      [] {
        // Outside the graphical setup a request asks nothing.
        OpenConfirmDialog(0, 0, CONFIRM_CLOSE);
        answers.push_back(OnBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST_EXIT));
        asked.push_back(ConfirmDialogCode());
        gSetupFrontEndRunning = 1;
        for (EFI_BROWSER_ACTION_REQUEST request :
             {EFI_BROWSER_ACTION_REQUEST_RESET, EFI_BROWSER_ACTION_REQUEST_SUBMIT,
              EFI_BROWSER_ACTION_REQUEST_EXIT}) {
          answers.push_back(OnBrowserActionRequest(request));
          asked.push_back(ConfirmDialogCode());
        }
        OpenConfirmDialog(0, 0, CONFIRM_CLOSE);
        Navigation().currentEnginePage = 0xFFFF;  // no such page
        answers.push_back(OnBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT));
        asked.push_back(ConfirmDialogCode());
        answers.push_back(OnBrowserActionRequest(99));
        EXPECT_EQ(GoBackOrExit(), EFI_INVALID_PARAMETER);
        gSetupFrontEndRunning = 0;
        return true;
      });
  gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  forms::FreeParseTables();
  EXPECT_EQ(asked, (std::vector<uint32_t>{CONFIRM_CLOSE, CONFIRM_RESET_WITHOUT_SAVING,
                                          CONFIRM_SAVE_AND_EXIT, CONFIRM_EXIT_WITHOUT_SAVING,
                                          CONFIRM_CLOSE}));
  EXPECT_EQ(answers, (std::vector<EFI_STATUS>(6, EFI_SUCCESS)));
}

}  // namespace
}  // namespace screens
