#include "screens/advanced/ConfirmDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/parse/HiiFormSets.h"
#include "gui/runtime/Application.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/popups/InstallPopups.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/FrontEndOnBoardCache.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

constexpr uint32_t kOkKey = 0x1005;
constexpr uint32_t kCancelKey = 0x1006;

// What the answers led to, in order.
std::vector<std::string> gLed;

void Press(uint32_t key) {
  PageItem* button = FindNodeByKey(ConfirmDialogRoot(), key)->item;
  button->Layout()->activate(button);
}

FrontPageScreens Screens() {
  FrontPageScreens screens;
  screens.showFrontPage = [] { gLed.push_back("front page"); };
  screens.showBootPage = [] { gLed.push_back("boot page"); };
  screens.showBbsMenu = [] { gLed.push_back("bbs menu"); };
  screens.takeNewBootOrder = [] {
    gLed.push_back("order taken");
    return std::vector<uint16_t>{3, 1, 2};
  };
  return screens;
}

class ConfirmDialogTest : public test::FrontEndOnBoardCache {
 protected:
  // Runs the front end with `questions` as its session, then gives the tables back.
  void Run(bool (*questions)()) {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
              EFI_SUCCESS);
    RegisterBuiltWidgetClasses();
    InstallPopups();
    InstallSessionScreens(
        [] {
          BuildConfirmDialog();
          return true;
        },
        questions);
    gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
    EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
    gui::CApplication::Instance().drainPackages = nullptr;
    InstallSessionScreens(nullptr, nullptr);
    forms::FreeParseTables();
    InstallFrontPageScreens({});
    InstallPasswordAnswers({});
  }
};

// The Boot page's question writes the order it was given and goes to the front page; Cancel
// goes back to the Boot page. The BBS menu's question leads to the front page or back to it.
TEST_F(ConfirmDialogTest, TheFrontPageQuestionsLeadWhereTheyAsk) {
  gLed.clear();
  Run([] {
    InstallFrontPageScreens(Screens());
    OpenConfirmSaveBootOrder();
    Press(kOkKey);
    OpenConfirmSaveBootOrder();
    Press(kCancelKey);
    OpenConfirmShowFrontPage();
    Press(kOkKey);
    OpenConfirmShowFrontPage();
    Press(kCancelKey);
    return true;
  });
  EXPECT_EQ(gLed, (std::vector<std::string>{"order taken", "front page", "boot page", "front page",
                                            "bbs menu"}));
  EXPECT_EQ(Stored(u"BootOrder", forms::test::kGlobalVendor),
            (std::vector<uint8_t>{3, 0, 1, 0, 2, 0}));
}

// Leaving the setup pages goes on to the front page while the main loop runs; without a front
// page it leaves setup.
TEST_F(ConfirmDialogTest, LeavingTheSetupPagesEndsSetupOnlyWithoutAFrontPage) {
  gLed.clear();
  static bool quitWithFrontPage = true;
  static bool quitWithout = false;
  Run([] {
    gui::CApplication& app = gui::CApplication::Instance();
    InstallFrontPageScreens(Screens());
    OpenConfirmLeaveSetupPage();
    Press(kOkKey);
    quitWithFrontPage = app.quit != 0;
    InstallFrontPageScreens({});
    OpenConfirmLeaveSetupPage();
    Press(kOkKey);
    quitWithout = app.quit != 0;
    app.quit = 0;
    return true;
  });
  EXPECT_EQ(gLed, (std::vector<std::string>{"front page"}));
  EXPECT_FALSE(quitWithFrontPage);
  EXPECT_TRUE(quitWithout);
}

// "Clear Old Password" clears on Ok and shows the dialog again on Cancel; "Invalid Password"
// shows the dialog again on Ok and goes back to the page on Cancel.
TEST_F(ConfirmDialogTest, ThePasswordQuestionsClearOrReopen) {
  gLed.clear();
  Run([] {
    InstallPasswordAnswers({[] { gLed.push_back("clear"); }, [] { gLed.push_back("reopen"); }});
    for (uint32_t code : {CONFIRM_CLEAR_PASSWORD, CONFIRM_REOPEN_PASSWORD}) {
      for (uint32_t key : {kOkKey, kCancelKey}) {
        OpenConfirmDialog(0, 0, code);
        Press(key);
      }
    }
    return true;
  });
  EXPECT_EQ(gLed, (std::vector<std::string>{"clear", "reopen", "reopen"}));
}

}  // namespace
}  // namespace screens
