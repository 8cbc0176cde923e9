#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/post/BoardSetupVariables.h"
#include "engine/services/SetupServices.h"
#include "screens/update/FlashUtility.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

constexpr size_t kStoredNotice = 13;
constexpr size_t kCachedShown = 18;

// The engine's cached `Setup` as the setup services hand it out; empty when it was not loaded.
std::vector<uint8_t> gCachedSetup;

EFI_STATUS EFIAPI FindCachedSetup(const char16_t* name, const EFI_GUID* vendor, uint8_t** buffer,
                                  UINTN* size) {
  if (gCachedSetup.empty() || std::u16string_view(name) != u"Setup" ||
      *vendor != SETUP_VARIABLE_GUID)
    return EFI_NOT_FOUND;
  *buffer = gCachedSetup.data();
  *size = gCachedSetup.size();
  return EFI_SUCCESS;
}

TEST(BitlockerNoticeTest, TheStoredRequestAndTheCachedCopyDecideTogether) {
  struct Case {
    const char* what;
    bool services;
    bool cached;
    uint8_t storedNotice;
    uint8_t cachedShown;
    bool wanted;
  };
  const Case cases[] = {
      {"asked for and not yet shown", true, true, 1, 0, true},
      {"already shown in this setup", true, true, 1, 1, false},
      {"not asked for", true, true, 0, 0, false},
      {"no setup services", false, true, 1, 0, false},
      {"the cache holds no Setup", true, false, 1, 0, false},
  };
  for (const Case& c : cases) {
    fake::FakeFirmware firmware;
    std::vector<uint8_t> stored(kSetupVariableSize);
    stored[kStoredNotice] = c.storedNotice;
    firmware.SetVariable(u"Setup", SETUP_VARIABLE_GUID, stored, 7);
    gCachedSetup.assign(c.cached ? kSetupVariableSize : 0, 0);
    if (c.cached) gCachedSetup[kCachedShown] = c.cachedShown;
    SETUP_SERVICES_PROTOCOL services{};
    services.FindVariableBuffer = FindCachedSetup;
    EFI_HANDLE handle = nullptr;
    if (c.services) firmware.Install(&handle, SETUP_SERVICES_PROTOCOL_GUID, &services);
    EXPECT_EQ(BitlockerNoticeWanted(), c.wanted) << c.what;
  }
}

}  // namespace
}  // namespace screens
