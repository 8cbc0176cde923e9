#include "engine/post/PostToBoot.h"

#include <cstring>

#include "LumoStrings.h"
#include "engine/boot/BootMenu.h"

#include "engine/boot/BootLaunch.h"
#include "engine/boot/BootOptions.h"
#include "engine/boot/OptionOrder.h"
#include "engine/bootflow/BootFlowTable.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/VersionStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostHotKeys.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/post/PostWait.h"
#include "engine/post/SetupFrontEnd.h"
#include "engine/security/Passwords.h"
#include "engine/support/HiiString.h"
#include "engine/support/ProtocolEvent.h"
#include "forms/conditions/ConditionState.h"
#include "platform/Event.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LegacyBios.h"

uint8_t gSkipBoot = 0;
uint8_t gSetupRunning = 0;

namespace {

uint32_t gActiveCalls = 0;

constexpr EFI_GUID kBeforeBootFlowEntryGuid = {
    0xFEF8E123, 0x4A35, 0x404C, {0x94, 0x95, 0xDC, 0xCE, 0x76, 0x37, 0x11, 0xEF}};
constexpr EFI_GUID kSetupReturnedGuid = {
    0x03CCB061, 0xCDA8, 0x4C45, {0x96, 0x09, 0xEC, 0xDB, 0xCF, 0xD9, 0xE2, 0x39}};
constexpr EFI_GUID kFirstBootAttemptGuid = {
    0xC48D651C, 0x9D0E, 0x4CE7, {0xAD, 0x39, 0xED, 0xD1, 0xAB, 0x83, 0x6B, 0x30}};
constexpr EFI_GUID kCmosFailFlagGuid = {
    0xC89DC9C7, 0x5105, 0x472C, {0xA7, 0x43, 0xB1, 0x62, 0x1E, 0x14, 0x2B, 0x41}};
constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardOutputFull = 0x01;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint64_t kKeyboardPollPeriod = 1'000'000;  // 0.1 s in 100 ns units
constexpr UINTN kKeyboardSettleMicroseconds = 1'000'000;
// String 18 of the package, for a machine whose strings could not be registered.
constexpr char16_t kNoOptionToBootTo[] = u"No option to boot to.\r\n\r\n";

void PollHotKeys() { RunHookWithArgs(HOOK_POLL_HOT_KEYS, PollPostHotKeys, nullptr, 0); }

void EFIAPI PollHotKeysOnTimer(EFI_EVENT, void*) { PollHotKeys(); }

// Boot once: a key already waiting in the keyboard controller still gets its chance, polled
// while the controller settles.
void PollWaitingKeyboardByte() {
  if (ReadBootFlowVariable() != BOOT_FLOW_BOOT_ONCE) return;
  uint8_t status = platform::IoRead8(kKeyboardStatusPort);
  if ((status & kKeyboardOutputFull) == 0) return;
  platform::Event timer = platform::Event::Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                                                  PollHotKeysOnTimer, nullptr);
  if (timer) platform::BootServices().SetTimer(timer.get(), TimerPeriodic, kKeyboardPollPeriod);
  platform::IoWrite8(kPostCodePort, status);
  platform::BootServices().Stall(kKeyboardSettleMicroseconds);
  PollHotKeys();
}

// A CMOS failure reported for this power-on is acknowledged once the flow has seen it.
void AcknowledgeCmosFailure() {
  uint8_t flag[2] = {};
  UINTN size = sizeof(flag);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"CMOSfailflag", &kCmosFailFlagGuid,
                                                        nullptr, &size, flag)) ||
      size != sizeof(flag) || flag[1] != 1)
    return;
  flag[1] = 0;
  platform::RuntimeServices().SetVariable(
      u"CMOSfailflag", &kCmosFailFlagGuid,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
      sizeof(flag), flag);
}

// The sign-on runs here when the consoles never completed it; the POST logo screen (with the
// boot password) runs whenever it has not run yet, so it is asked once before any boot, also
// after a sign-on from a notification that had no console input.
void ShowPowerOnScreen() {
  if (!SignOnDone()) ShowSignOnScreen();
  if (!PostLogoScreenDone()) ShowPostLogoScreen();
  EFI_EVENT& timer = PostKeyTimer();
  if (timer != nullptr) {
    platform::BootServices().CloseEvent(timer);
    timer = nullptr;
  }
}

bool ReadEnterLumoUpdate() {
  uint8_t value = 0;
  UINTN size = sizeof(value);
  return !EFI_ERROR(platform::RuntimeServices().GetVariable(
             u"EnterLumoUpdate", &ENTER_LUMO_UPDATE_VARIABLE_GUID, nullptr, &size, &value)) &&
         value == 1;
}

// The platform booted to update its firmware (0x12) or to recover it (0x20): the boot mode of
// the first hand-off block.
bool BootModeOpensUpdateUtility() {
  const void* list = platform::FindConfigurationTable(EFI_HOB_LIST_GUID);
  if (list == nullptr) return false;
  uint32_t mode = 0;
  std::memcpy(&mode, static_cast<const uint8_t*>(list) + 12, sizeof(mode));
  return mode == 0x12 || mode == 0x20;
}

void ResetConsoleInput() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = platform::SystemTable().ConIn;
  if (input != nullptr) input->Reset(input, false);
}

// Setup entry: the front end runs until the user leaves setup (or resets). Where it cannot
// start (no front end in the build, no graphics or pointer device), the request is answered by
// waiting for a key, so that a machine with nothing to boot does not retry in a busy loop.
EFI_STATUS RunSetupIfRequested(EFI_STATUS result) {
  // The user password lets the machine boot; setup takes the administrator's.
  if (forms::gAccessLevel == ACCESS_USER) gEnterSetupRequest = 0;
  if (gEnterSetupRequest == 0) return result;
  gSetupRunning = 1;
  ResetConsoleInput();
  if (gPostPhase == POST_PHASE_BOOT_MENU) {
    RunBootMenu();
    gSetupRunning = 0;
    // Left with Esc, or every entry returned: the flow goes on to boot in BootOrder's order.
    if (gEnterSetupRequest == 0) return result;
    gSetupRunning = 1;
  }
  gPostPhase = POST_PHASE_ENTERING_SETUP;
  platform::Trace("lumo: setup requested\n");
  EFI_STATUS status = RunSetupFrontEnd();
  if (EFI_ERROR(status)) {
    platform::TraceHex("lumo: setup not shown, status ", status);
    WaitForAnyKey();
  }
  SignalProtocolEvent(kSetupReturnedGuid);
  gSetupRunning = 0;
  gEnterSetupRequest = 0;
  return result;
}

void PrintNoOptionAndWaitForKey() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  platform::PoolPtr<char16_t> text(
      HiiGetString(OwnHiiHandle(), strings::STR_NO_OPTION_TO_BOOT, nullptr));
  if (console != nullptr) console->OutputString(console, text ? text.get() : kNoOptionToBootTo);
  platform::Trace("lumo: no option to boot to\n");
  WaitForAnyKey();
}

// The leading BootOrder entries that name existing active options.
std::vector<uint16_t> ActiveRun() {
  std::vector<uint16_t> run;
  for (uint16_t number : ReadOptionOrder(u"BootOrder")) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr || !option->active()) break;
    run.push_back(number);
  }
  return run;
}

// BootNext first: it is deleted before it boots, so it is tried once.
bool BootNextOption() {
  uint16_t number = 0;
  UINTN size = sizeof(number);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"BootNext", &EFI_GLOBAL_VARIABLE_GUID,
                                                        nullptr, &size, &number)) ||
      size != sizeof(number))
    return false;
  platform::RuntimeServices().SetVariable(
      u"BootNext", &EFI_GLOBAL_VARIABLE_GUID,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, 0,
      nullptr);
  if (gBootFlowRequest == BOOT_FLOW_BOOT_ONCE) return true;
  BootOptionByNumber(number, nullptr, 0);
  return false;
}

void BootByLegacyPriorities() {
  auto* legacy = platform::LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>(EFI_LEGACY_BIOS_PROTOCOL_GUID);
  if (legacy != nullptr) legacy->LegacyBoot(legacy, nullptr, 0, nullptr);
}

enum class WalkEnd { Setup, EndedEarly, Exhausted };

// The BootOrder walk, repeated while the boot-flow row asks to try again.
WalkEnd WalkBootOrder() {
  bool firstAttempt = true;
  while (true) {
    std::vector<uint16_t> run = ActiveRun();
    if (run.empty()) {
      while (RunBootFlowBoot() == EFI_NOT_STARTED) {
        PrintNoOptionAndWaitForKey();
        PollHotKeys();
        if (gEnterSetupRequest != 0) return WalkEnd::Setup;
        gBootFlowRequest = 0;
      }
      return WalkEnd::Exhausted;
    }
    for (size_t i = 0; i < run.size(); ++i) {
      BootOptionByNumber(run[i], run.data() + i, run.size() - i);
      if (firstAttempt) {
        firstAttempt = false;
        SignalProtocolEvent(kFirstBootAttemptGuid);
        if (gBootFlowRequest == BOOT_FLOW_BOOT_ONCE) return WalkEnd::EndedEarly;
      }
    }
    if (RunBootFlowBoot() != EFI_NOT_STARTED) return WalkEnd::Exhausted;
    PollHotKeys();
    if (gEnterSetupRequest != 0) return WalkEnd::Setup;
  }
}

// Before the wait: a hot key already pressed, or a request that BootFlow already holds.
bool ReconcileEarlyRequest() {
  PollHotKeys();
  if (gBootFlowRequest == 0 && gEnterSetupRequest == 0) return true;
  uint32_t stored = ReadBootFlowVariable();
  if (stored == BOOT_FLOW_BOOT_ONCE) {
    if (gBootFlowRequest != BOOT_FLOW_BOOT_ONCE || gEnterSetupRequest != 0) return false;
    gBootFlowRequest = 0;
  } else if (stored == BOOT_FLOW_NORMAL) {
    WriteBootFlowVariable(gBootFlowRequest);
  } else {
    gBootFlowRequest = 0;
  }
  return true;
}

// A boot once hands the start to the platform: it may not get round a user password that
// nobody has entered yet.
bool BootOnceNeedsPassword() {
  return gBootFlowRequest == BOOT_FLOW_BOOT_ONCE && forms::gAccessLevel == ACCESS_UNDECIDED &&
         (GetPasswordInstalledStatus() & PASSWORD_USER_INSTALLED) != 0;
}

// Waits for a hot key until the time-out; false when the flow is to end early.
bool RunHotKeyWait() {
  uint16_t wait = SetupTimeoutTenths();
  bool elapsed = wait == 0;
  SignalProtocolEvent(kBeforeBootFlowEntryGuid);
  AcknowledgeCmosFailure();
  EFI_STATUS row = RunBootFlowEntry();
  if (row == EFI_UNSUPPORTED) {
    gSkipBoot = 1;
    wait = kWaitWithoutLimit;
  } else if (row == EFI_NOT_STARTED) {
    elapsed = true;
  }
  if (BootOnceNeedsPassword()) return false;
  if (gBootFlowRequest != BOOT_FLOW_BOOT_ONCE) gBootFlowRequest = 0;
  if (!elapsed) {
    platform::Trace("lumo: waiting for hot keys\n");
    WaitForHotKeys(wait, PollHotKeys);
  }
  if (gSkipBoot == 0 && gBootFlowRequest != 0) {
    WriteBootFlowVariable(gBootFlowRequest);
    RunBootFlowEntry();
  }
  return true;
}

}  // namespace

void EndPostFlowEarly() {
  gBootFlowRequest = 0;
  --gActiveCalls;
  WriteBootFlowVariable(BOOT_FLOW_NORMAL);
}

EFI_STATUS EFIAPI RunPostToBoot() {
  ++gActiveCalls;
  if (gActiveCalls > 1) {
    // A nested call only runs setup and returns.
    gEnterSetupRequest = 1;
    EFI_STATUS result = RunSetupIfRequested(EFI_UNSUPPORTED);
    --gActiveCalls;
    return result;
  }
  if (ReadEnterLumoUpdate()) gBootFlowRequest = BOOT_FLOW_LUMO_UPDATE;
  // The update utility runs inside the front end: a firmware update or recovery boot, and a
  // pending request for the utility, go to setup without a key.
  if (BootModeOpensUpdateUtility() || ReadEnterLumoUpdate()) gEnterSetupRequest = 1;
  RunHook(HOOK_POST_FLOW_START, nullptr);
  ShowPowerOnScreen();
  if (gEnterSetupRequest == 0) PollWaitingKeyboardByte();

  // Let notifications queued by the drivers run before the options are read.
  EFI_TPL old = platform::BootServices().RaiseTPL(TPL_HIGH_LEVEL);
  platform::BootServices().RestoreTPL(old);
  EnumerateLoadOptions();
  BuildPlatformLanguageList();
  FormatVersionStrings();
  gPostPhase = POST_PHASE_HOT_KEY_WAIT;
  if (!ReconcileEarlyRequest()) {
    EndPostFlowEarly();
    return EFI_UNSUPPORTED;
  }
  if (!RunHotKeyWait()) {
    EndPostFlowEarly();
    return EFI_UNSUPPORTED;
  }

  EFI_STATUS result = EFI_SUCCESS;
  while (true) {
    result = RunSetupIfRequested(result);
    if (gSkipBoot != 0) {
      // This power-on may not boot: setup opens again once it is left. A user without setup
      // rights is told there is nothing to boot, on each key.
      if (forms::gAccessLevel == ACCESS_USER) PrintNoOptionAndWaitForKey();
      gEnterSetupRequest = 1;
      continue;
    }
    gPostPhase = POST_PHASE_BOOTING;
    RunHook(HOOK_BOOT_BEGINS, nullptr);
    if (BootNextOption()) {
      EndPostFlowEarly();
      return EFI_UNSUPPORTED;
    }
    WalkEnd end = WalkBootOrder();
    if (end == WalkEnd::EndedEarly) {
      EndPostFlowEarly();
      return EFI_UNSUPPORTED;
    }
    if (end == WalkEnd::Exhausted && forms::gAccessLevel == ACCESS_USER) {
      // Setup stays closed to the user: the legacy BIOS boots by its priorities, and when
      // that returns too the walk starts again on the next key.
      BootByLegacyPriorities();
      PrintNoOptionAndWaitForKey();
    }
    gEnterSetupRequest = 1;
  }
}
