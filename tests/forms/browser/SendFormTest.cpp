// A driver asking the engine to show its forms: what is refused, what the screens are given,
// and what the caller gets back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/post/PostScreenProtocol.h"
#include "engine/post/PostToBoot.h"
#include "forms/browser/FormBrowser.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::u16string>* gDialogs = nullptr;
EFI_STATUS EFIAPI RecordDialog(const char16_t* title, const char16_t*, uint8_t, uint8_t*) {
  gDialogs->push_back(title);
  return EFI_SUCCESS;
}

// What the screens were asked to show.
struct Shown {
  uint16_t formId = 0xFFFF;
  uint32_t driverPages = 0;
};
Shown* gShown = nullptr;
EFI_HII_HANDLE gDriverHandle = nullptr;
EFI_STATUS ShowForms(uint16_t formId, EFI_BROWSER_ACTION_REQUEST* request) {
  gShown->formId = formId;
  for (uint32_t id = 0; id < PageCount(); ++id)
    if (const SETUP_PAGE_RECORD* page = GetPage(id); page && page->hiiHandle == gDriverHandle)
      ++gShown->driverPages;
  *request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
  return EFI_SUCCESS;
}

class SendFormTest : public BoardCache {
 protected:
  SendFormTest() {
    gDialogs = &dialogs;
    gShown = &shown;
    post.ShowMessageDialog = RecordDialog;
    EFI_HANDLE engine = nullptr;
    firmware.Install(&engine, POST_SCREEN_PROTOCOL_GUID, &post);
    EFI_HANDLE fontHandle = nullptr;
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    std::ifstream in(CHECKS_PACKAGE, std::ios::binary);
    driverHandle = hii.Add({std::istreambuf_iterator<char>(in), {}});
    gDriverHandle = driverHandle;
    stringsOnly = hii.AddStrings({{"en-US", {u"no forms here"}}});
  }
  ~SendFormTest() override {
    SetFormDisplay(nullptr);
    gSetupRunning = 0;
    gDialogs = nullptr;
    gShown = nullptr;
  }
  EFI_STATUS Send(std::vector<EFI_HII_HANDLE> handles, uint16_t formId, UINTN* request) {
    EFI_FORM_BROWSER2_PROTOCOL& browser = EngineFormBrowser();
    return browser.SendForm(&browser, handles.empty() ? nullptr : handles.data(), handles.size(),
                            nullptr, formId, nullptr, request);
  }

  POST_SCREEN_PROTOCOL post{};
  void* font[4] = {};
  std::vector<std::u16string> dialogs;
  Shown shown;
  EFI_HII_HANDLE driverHandle = nullptr;
  EFI_HII_HANDLE stringsOnly = nullptr;
};

TEST_F(SendFormTest, RefusedWhileSetupRuns) {
  SetFormDisplay(ShowForms);
  gSetupRunning = 1;
  UINTN request = 0xAA;
  EXPECT_EQ(Send({driverHandle}, 0, &request), EFI_UNSUPPORTED);
  EXPECT_EQ(dialogs, std::vector<std::u16string>{u"SendForm Unsupported"});
  EXPECT_EQ(shown.formId, 0xFFFF);
}

TEST_F(SendFormTest, BadOrFormlessHandlesAreRefusedAndTheRequestIsStillWritten) {
  SetFormDisplay(ShowForms);
  UINTN request = 0xAA;
  EXPECT_EQ(Send({}, 0, &request), EFI_INVALID_PARAMETER);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
  request = 0xAA;
  EXPECT_EQ(Send({stringsOnly}, 0, &request), EFI_NOT_FOUND);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
  EXPECT_EQ(shown.formId, 0xFFFF);
}

TEST_F(SendFormTest, TheScreensGetTheCallersFormsAndTheCallerItsRequestAndPriority) {
  SetFormDisplay(ShowForms);
  platform::BootServices().RaiseTPL(TPL_CALLBACK);
  UINTN request = 0xAA;
  EXPECT_EQ(Send({stringsOnly, driverHandle}, 2, &request), EFI_SUCCESS);
  EXPECT_EQ(shown.formId, 2);
  EXPECT_EQ(shown.driverPages, 2u);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_SUBMIT);
  EXPECT_EQ(platform::BootServices().RaiseTPL(TPL_HIGH_LEVEL), TPL_CALLBACK);
  platform::BootServices().RestoreTPL(TPL_APPLICATION);
  // Afterwards the tables are the setup data's again.
  for (uint32_t id = 0; id < PageCount(); ++id) EXPECT_NE(GetPage(id)->hiiHandle, driverHandle);
}

TEST_F(SendFormTest, WithoutScreensTheFormsArePreparedAndTheCallIsUnsupported) {
  UINTN request = 0xAA;
  EXPECT_EQ(Send({driverHandle}, 0, &request), EFI_UNSUPPORTED);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
  EXPECT_NE(firmware.trace().find("pages prepared"), std::string::npos);
}

}  // namespace
}  // namespace forms::test
