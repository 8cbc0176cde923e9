#include "screens/popups/LanguagePopup.h"

#include <gtest/gtest.h>

#include "forms/parse/HiiFormSets.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/hii/PlatformLanguages.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/DateTimeDialog.h"
#include "screens/popups/InstallPopups.h"
#include "screens/popups/LastModifiedDialog.h"
#include "screens/popups/PopupScreen.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/NodeWidgets.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/FrontEndOnBoardCache.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

class LanguagePopupTest : public test::FrontEndOnBoardCache {
 protected:
};

PLATFORM_LANGUAGE_ENTRY Language(const char* code, std::u16string name) {
  PLATFORM_LANGUAGE_ENTRY entry;
  entry.asciiCode.assign(code, code + std::strlen(code) + 1);
  entry.code = std::u16string(code, code + std::strlen(code));
  entry.name = std::move(name);
  return entry;
}

// A language the platform lists twice (a long and a short code) is offered once, and a choice
// names the platform's own position of it.
TEST_F(LanguagePopupTest, ListsEachLanguageOnce) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  gPlatformLanguages = {Language("en-US", u"English"), Language("fr-FR", u"Fran\u00e7ais"),
                        Language("en", u"English"), Language("fr", u"Fran\u00e7ais")};
  RegisterBuiltWidgetClasses();
  InstallPopups();
  InstallSessionScreens([] { return true; },
                        [] {
                          ShowLanguagePopup();
                          return true;
                        });
  gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  // The session keeps its parse tables for a later entry; the test gives them back.
  forms::FreeParseTables();
  PageNode* list = FindNodeByKey(LanguagePopupRoot(), 3);
  ASSERT_NE(list, nullptr);
  const auto* data = static_cast<const PopupListData*>(list->item->Layout());
  EXPECT_EQ(data->texts, (std::vector<std::u16string>{u"English", u"Fran\u00e7ais"}));
  gui::CElement* element = NodeElement(list);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->GetVisible());
  EXPECT_GT(element->GetHeight(), 0);
  gPlatformLanguages.clear();
}

// The frame's language button, clock and Last Modified button open their popups once the
// popups are installed; an install of other openers later keeps them.
TEST_F(LanguagePopupTest, FrameButtonsOpenTheirPopups) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  gPlatformLanguages = {Language("en-US", u"English")};
  RegisterBuiltWidgetClasses();
  InstallPopups();
  InstallFrameButtonScreens({nullptr, [] {}, nullptr, nullptr});
  static std::vector<const PageNode*> shown;
  shown.clear();
  InstallSessionScreens([] { return true; },
                        [] {
                          OnLanguageButton(nullptr);
                          shown.push_back(Navigation().shownPage);
                          OnClock(nullptr);
                          shown.push_back(Navigation().shownPage);
                          OnLastModifiedButton(nullptr);
                          shown.push_back(Navigation().shownPage);
                          return true;
                        });
  gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  forms::FreeParseTables();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0], nullptr);
  EXPECT_EQ(shown[0], LanguagePopupRoot());
  EXPECT_EQ(shown[1], DateTimeDialogRoot());
  EXPECT_EQ(shown[2], LastModifiedDialogRoot());
  EXPECT_NE(shown[1], nullptr);
  EXPECT_NE(shown[2], nullptr);
  gPlatformLanguages.clear();
}

}  // namespace
}  // namespace screens
