// The engine's interfaces for other platform modules: the setup services over the board's
// cached variables and the boot support's hot-key poll.
#include <gtest/gtest.h>

#include "engine/boot/EngineBootSupport.h"
#include "engine/post/PostFlowState.h"
#include "engine/services/SetupServices.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

template <typename Protocol>
Protocol* Located(const EFI_GUID& guid) {
  return platform::LocateProtocol<Protocol>(guid);
}

TEST_F(BoardCache, SetupServicesHandOutTheLiveBufferOfAnExactlyNamedVariable) {
  firmware.SetVariable(u"Setup", kSetupVendor, Bytes(455, 0));
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  InstallSetupServicesProtocol();
  auto* services = Located<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  ASSERT_NE(services, nullptr);

  uint8_t* buffer = nullptr;
  UINTN size = 0;
  ASSERT_EQ(services->FindVariableBuffer(u"Setup", &kSetupVendor, &buffer, &size), EFI_SUCCESS);
  ASSERT_EQ(size, 455u);
  buffer[447] = 1;  // a change in place is what the cache holds, and what a save will write
  uint8_t value = 0;
  ASSERT_EQ(GetVariableValue(kSetupVariable, 447, 1, &value, false), EFI_SUCCESS);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), Bytes(455, 0)) << "storage is left alone";

  for (const char16_t* name : {u"Setu", u"Setup1", u"setup"})
    EXPECT_EQ(services->FindVariableBuffer(name, &kSetupVendor, &buffer, &size), EFI_NOT_FOUND)
        << "a name is matched whole";
  EXPECT_EQ(services->FindVariableBuffer(u"Setup", &kGlobalVendor, &buffer, &size), EFI_NOT_FOUND);

  SETUP_VARIABLE_TABLES tables{};
  ASSERT_EQ(services->GetVariableTables(&tables), EFI_SUCCESS);
  EXPECT_EQ(static_cast<VARIABLE_CACHE_ENTRY*>(tables.cache)[kSetupVariable].data, buffer);
  EXPECT_NE(tables.variables, nullptr);
}

TEST_F(BoardCache, FrontEndServicesAnswerUnsupportedUntilTheFrontEndLendsThem) {
  InstallSetupServicesProtocol();
  auto* services = Located<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  ASSERT_NE(services, nullptr);
  char16_t text[4] = u"";
  EXPECT_EQ(services->RunEditBox(u"T", u"P", 0, text, 3), EFI_UNSUPPORTED);
  EXPECT_EQ(services->LaunchOcProfileScreen(nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(services->LoadStandardDefaults(), EFI_UNSUPPORTED);
  EXPECT_EQ(services->GetTextEntryCommitFlags(), 0u);

  static uint64_t flags = 0x5;
  struct Edit {
    static EFI_STATUS EFIAPI Box(const char16_t*, const char16_t*, uint8_t, char16_t* edited,
                                 uint16_t) {
      edited[0] = u'x';
      return EFI_SUCCESS;
    }
  };
  static const SETUP_FRONT_END_SERVICES frontEnd = {
      .runEditBox = Edit::Box,
      .launchOcProfileScreen = nullptr,
      .loadStandardDefaults = nullptr,
      .textEntryCommitFlags = &flags,
  };
  InstallSetupFrontEndServices(&frontEnd);
  EXPECT_EQ(services->RunEditBox(u"T", u"P", 0, text, 3), EFI_SUCCESS);
  EXPECT_EQ(text[0], u'x');
  EXPECT_EQ(services->GetTextEntryCommitFlags(), 5u);
  InstallSetupFrontEndServices(nullptr);
}

TEST_F(BoardCache, BootSupportReportsNoRequestWhenNoKeyWasPressed) {
  EXPECT_EQ(InstallBootSupportProtocol(), EFI_NOT_FOUND) << "no boot-policy record here";
  auto* support = Located<ENGINE_BOOT_SUPPORT_PROTOCOL>(ENGINE_BOOT_SUPPORT_PROTOCOL_GUID);
  ASSERT_NE(support, nullptr);
  gEnterSetupRequest = 0;
  gBootFlowRequest = 0;
  uint8_t setup = 0xEE;
  uint32_t flow = 0xEE;
  EXPECT_EQ(support->CheckPostHotKeys(&setup, &flow), EFI_NOT_READY);
  EXPECT_EQ(setup, 0);
  EXPECT_EQ(flow, 0u);
  gBootFlowRequest = 6;
  EXPECT_EQ(support->CheckPostHotKeys(&setup, &flow), EFI_SUCCESS);
  EXPECT_EQ(flow, 6u);
  gBootFlowRequest = 0;
}

}  // namespace
}  // namespace forms::test
