// A test driver dispatched after the engine. On a machine without the board's setup variables it
// writes them with quiet boot and the setup-key prompt switched on and resets; on the next power
// on it reports the POST phase the engine's logo screen left, waits for a key and leaves the
// logo screen through the POST screen services.

#include "engine/input/KeyCodeProtocol.h"
#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kVedadaSetupGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
// Non-volatile storage lets the values outlast the cold reset, after which QuietBootIsSet reads
// them back.
constexpr uint32_t kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// 300,000,000 units, which is 30 seconds.
constexpr uint64_t kKeyWait = 30 * 10'000'000ull;  // 100 ns units

// True only for a variable of exactly 81 bytes whose last byte is 1. A longer one makes
// GetVariable fail with a buffer-too-small error, a shorter one fails the size comparison, and a
// missing one counts as not set.
bool QuietBootIsSet() {
  uint8_t value[81];
  UINTN size = sizeof(value);
  return !EFI_ERROR(platform::RuntimeServices().GetVariable(u"VEDADASetup", &kVedadaSetupGuid,
                                                            nullptr, &size, value)) &&
         size == sizeof(value) && value[80] == 1;
}

// Both variables are written whole, zero except for one byte each. Byte 80 of the first is the one
// QuietBootIsSet tests, so the next start takes the other branch of ModuleEntry.
void SwitchQuietBootOnAndReset() {
  uint8_t vedada[81] = {};
  vedada[80] = 1;
  uint8_t setup[455] = {};
  setup[447] = 1;
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  platform::TraceHex(
      "quiet probe: VEDADASetup written, status ",
      runtime.SetVariable(u"VEDADASetup", &kVedadaSetupGuid, kAttributes, sizeof(vedada), vedada));
  platform::TraceHex("quiet probe: Setup written, status ",
                     runtime.SetVariable(u"Setup", &kSetupGuid, kAttributes, sizeof(setup), setup));
  platform::Trace("quiet probe: resetting\n");
  runtime.ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Returns true once a real key arrives, and false on the timeout, without the key protocol on the
// console input handle or without a timer.
bool WaitForKeyCode() {
  auto* keys = platform::HandleProtocol<KEY_CODE_PROTOCOL>(platform::SystemTable().ConsoleInHandle,
                                                           KEY_CODE_PROTOCOL_GUID);
  if (keys == nullptr) return false;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_EVENT timer = nullptr;
  if (EFI_ERROR(boot.CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer))) return false;
  boot.SetTimer(timer, TimerRelative, kKeyWait);
  // The order matters: index 0 means a key and index 1 the timer, and the loop goes on only for
  // index 0.
  EFI_EVENT events[] = {keys->WaitForKeyCode, timer};
  bool pressed = false;
  UINTN index = 0;
  // A record with neither scan code nor character doesn't count, so the loop waits again. The
  // timer is set once, before the loop, so such records don't extend the 30 seconds.
  while (!pressed && !EFI_ERROR(boot.WaitForEvent(2, events, &index)) && index == 0) {
    KEY_CODE_RECORD key{};
    pressed =
        !EFI_ERROR(keys->ReadKeyCode(keys, &key)) && (key.ScanCode != 0 || key.UnicodeChar != 0);
  }
  boot.CloseEvent(timer);
  return pressed;
}

}  // namespace

// Each return gives EFI_SUCCESS, even without the protocol or a key; the outcome is told by the
// trace alone.
EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) {
    platform::Trace("quiet probe: no POST screen\n");
    return EFI_SUCCESS;
  }
  if (!QuietBootIsSet()) {
    SwitchQuietBootOnAndReset();
    return EFI_SUCCESS;
  }
  platform::TraceHex("quiet probe: phase ", post->GetPostPhase());
  platform::Trace("quiet probe: logo screen\n");
  if (!WaitForKeyCode()) {
    platform::Trace("quiet probe: no key\n");
    return EFI_SUCCESS;
  }
  platform::TraceHex("quiet probe: leave logo screen, status ", post->LeaveLogoScreen());
  post->PrintPostLine(u"The logo screen has made way for the text POST screen.");
  // The phase is read a second time so that the trace shows it before and after the logo screen
  // was left.
  platform::TraceHex("quiet probe: phase ", post->GetPostPhase());
  platform::Trace("quiet probe: done\n");
  return EFI_SUCCESS;
}
