// The CSM state kept consistent with Secure Boot at every save.
#include "engine/services/CsmPolicy.h"

#include <gtest/gtest.h>

#include "engine/services/SetupServices.h"
#include "engine/support/ProtocolEvent.h"
#include "forms/cache/VariableCache.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kValuesSaving = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
constexpr EFI_GUID kDefaultBootOrder = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};

TEST(CsmPolicy, TheUsersChoiceOrTheAutomaticStateFollowsSecureBoot) {
  struct Case {
    uint8_t choice, secureBoot;
    bool force;
    uint8_t state;
    bool companions;
  };
  const Case cases[] = {
      {2, 0, false, 2, false}, {1, 1, false, 1, false}, {0, 1, false, 2, true},
      {0, 0, false, 1, true},  {0, 1, true, 1, true},
  };
  for (const Case& c : cases) {
    Bytes setup(455, 0xEE);
    setup[422] = c.choice;
    ApplyCsmPolicy(setup.data(), setup.size(), c.secureBoot, c.force);
    EXPECT_EQ(setup[423], c.state) << int(c.choice) << int(c.secureBoot) << c.force;
    EXPECT_EQ(Bytes(setup.begin() + 428, setup.begin() + 433),
              c.companions ? Bytes({0, 5, 5, 2, 5}) : Bytes(5, 0xEE));
  }
  Bytes shortSetup(100, 0);
  ApplyCsmPolicy(shortSetup.data(), shortSetup.size(), 1, false);  // nothing past its end
  EXPECT_EQ(shortSetup, Bytes(100, 0));
}

TEST_F(BoardCache, EverySaveOfAVisitAppliesTheCsmPolicy) {
  Bytes setup(455, 0);
  setup[423] = 2;  // disabled when setup opened
  firmware.SetVariable(u"Setup", kSetupVendor, setup);
  firmware.SetVariable(u"DefaultBootOrder", kDefaultBootOrder, {1, 0});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  InstallSetupServicesProtocol();
  WatchCsmPolicy();

  SignalProtocolEvent(kValuesSaving);
  EXPECT_EQ(Cached(kSetupVariable)[423], 1) << "automatic without Secure Boot: enabled";
  EXPECT_EQ(firmware.GetVariable(u"DefaultBootOrder", kDefaultBootOrder), nullptr);

  // The user picks "disabled" and saves again in the same visit.
  uint8_t disabled = 2;
  ASSERT_EQ(SetVariableValue(kSetupVariable, 422, 1, &disabled), EFI_SUCCESS);
  SignalProtocolEvent(kValuesSaving);
  EXPECT_EQ(Cached(kSetupVariable)[423], 2);
}

}  // namespace
}  // namespace forms::test
