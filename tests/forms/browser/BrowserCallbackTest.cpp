// A driver reaching the browser's copy of its variable from inside a call the engine made: the
// board's Setup store, bound to a driver's form set as the parser binds it.
#include "forms/browser/BrowserCallback.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/browser/FormBrowser.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveState.h"
#include "platform/uefi/DevicePath.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kListGuid = {
    0x5D2C0A11, 0x7E2B, 0x4F4C, {0x9A, 0x61, 0x3B, 0x5E, 0x0C, 0x1D, 0x44, 0x21}};
constexpr EFI_GUID kUnknown = {
    0x0BADBAD0, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

class Browser : public BoardCache {
 protected:
  Browser() {
    EFI_HANDLE fontHandle = nullptr;
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    firmware.Install(&driver, EFI_DEVICE_PATH_PROTOCOL_GUID, path);
    GetVariable(kSetupVariable)->hiiHandle = hii.Add(fake::PackageList(kListGuid, {}), driver);
    firmware.SetVariable(u"Setup", kSetupVendor, {0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }

  EFI_STATUS Call(UINTN* size, char16_t* data, bool retrieve, const EFI_GUID* guid,
                  const char16_t* name) {
    return EngineFormBrowser().BrowserCallback(&EngineFormBrowser(), size, data, retrieve, guid,
                                               name);
  }

  void* font[4] = {};
  uint8_t path[4] = {0x7F, 0xFF, 4, 0};
  EFI_HANDLE driver = nullptr;
};

TEST_F(Browser, OnlyACallIntoTheDriverReachesTheCache) {
  UINTN size = 0;
  EXPECT_EQ(Call(&size, nullptr, true, &kSetupVendor, u"Setup"), EFI_UNSUPPORTED);
}

TEST_F(Browser, RetrieveGivesTheWholeCachedVariable) {
  RoutingCallScope call;
  UINTN size = 0;
  ASSERT_EQ(Call(&size, nullptr, true, &kSetupVendor, u"Setup"), EFI_BUFFER_TOO_SMALL);
  std::u16string expected = u"OFFSET=0&WIDTH=4&VALUE=40302010";
  EXPECT_EQ(size, (expected.size() + 1) * sizeof(char16_t));
  std::u16string results(size / sizeof(char16_t), u'\0');
  ASSERT_EQ(Call(&size, results.data(), true, &kSetupVendor, u"Setup"), EFI_SUCCESS);
  EXPECT_EQ(results.c_str(), expected);
}

TEST_F(Browser, StoreChangesEachBlockAtItsOffsetInTheCacheOnly) {
  gInQuestionCallbacks.Get() = true;
  std::u16string config = u"OFFSET=1&WIDTH=1&VALUE=AA&OFFSET=3&WIDTH=1&VALUE=BB";
  UINTN size = (config.size() + 1) * sizeof(char16_t);
  ASSERT_EQ(Call(&size, config.data(), false, &kSetupVendor, u"Setup"), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{0x10, 0xAA, 0x30, 0xBB}));
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), (Bytes{0x10, 0x20, 0x30, 0x40}));

  // A block past the variable's end is refused and changes nothing.
  config = u"OFFSET=4&WIDTH=1&VALUE=CC";
  size = (config.size() + 1) * sizeof(char16_t);
  EXPECT_TRUE(EFI_ERROR(Call(&size, config.data(), false, &kSetupVendor, u"Setup")));
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{0x10, 0xAA, 0x30, 0xBB}));
  gInQuestionCallbacks.Get() = false;
}

TEST_F(Browser, UnknownStoresAndBadArgumentsAreRefused) {
  RoutingCallScope call;
  UINTN size = 0;
  EXPECT_EQ(Call(&size, nullptr, true, &kUnknown, u"Setup"), EFI_NOT_FOUND);
  EXPECT_EQ(Call(&size, nullptr, true, &kSetupVendor, u"Other"), EFI_NOT_FOUND);
  EXPECT_EQ(Call(nullptr, nullptr, true, &kSetupVendor, u"Setup"), EFI_INVALID_PARAMETER);
  size = 4;
  EXPECT_EQ(Call(&size, nullptr, true, &kSetupVendor, u"Setup"), EFI_INVALID_PARAMETER);
}

}  // namespace
}  // namespace forms::test
