#include "engine/boot/SetupEntered.h"

#include <utility>

#include "engine/graphics/GraphicsModes.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/security/Passwords.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/StatusCode.h"
#include "platform/PerBinding.h"

namespace {

constexpr EFI_GUID kSetupEnteredGuid = {
    0x71202EEE, 0x5F53, 0x40D9, {0xAB, 0x3D, 0x9E, 0x0C, 0x26, 0xD9, 0x66, 0x57}};
constexpr EFI_STATUS_CODE_VALUE kSetupEnteredCode = 0x03050007;

platform::PerBinding<bool> gSignalled;

}  // namespace

void SignalSetupEntered() {
  if (std::exchange(gSignalled.Get(), true)) return;
  SignalProtocolEvent(kSetupEnteredGuid);
  RunHook(HOOK_SETUP_PASSWORD, SetupPasswordCheck);
  // Setup is being entered: the screens' width is set up now, before the screens start.
  if (gPostPhase == POST_PHASE_ENTERING_SETUP || gPostPhase == POST_PHASE_FRONT_END)
    SetFirstModeOfSetupWidth(CurrentGraphicsOutput());
  SignalProtocolEvent(kSetupEnteredGuid);
  ReportStatusCode(EFI_PROGRESS_CODE, kSetupEnteredCode);
}
