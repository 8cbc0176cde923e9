// What the front end lends the engine's setup services, for the platform's other modules.
#include <gtest/gtest.h>

#include "engine/services/SetupServices.h"
#include "gui/widgets/TextField.h"
#include "platform/Firmware.h"
#include "screens/popups/InstallPopups.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace screens {
namespace {

using LentServices = forms::test::BoardCache;

// A module that asks which key commits a text field reads the text entry's own word.
TEST_F(LentServices, TheTextEntryCommitFlagsReachTheSetupServices) {
  InstallPopups();
  InstallSetupServicesProtocol();
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->GetTextEntryCommitFlags(), 0u);
  auto* word = const_cast<uint64_t*>(gui::widgets::TextEntryCommitFlagsWord());
  *word = gui::widgets::TEXT_ENTRY_COMMIT_MINUS;
  EXPECT_EQ(services->GetTextEntryCommitFlags(), uint64_t{gui::widgets::TEXT_ENTRY_COMMIT_MINUS});
  *word = 0;
  InstallSetupFrontEndServices(nullptr);
}

}  // namespace
}  // namespace screens
