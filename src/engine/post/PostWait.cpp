#include "engine/post/PostWait.h"

#include <cstring>

#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostFlowState.h"
#include "forms/records/FormTables.h"
#include "platform/Event.h"
#include "platform/Firmware.h"
#include "platform/uefi/Console.h"

namespace {

constexpr uint32_t kSetupTimeoutVariableIndex = 2;
constexpr uint16_t kDefaultTimeoutSeconds = 10;
constexpr uint16_t kLongestTimedWaitSeconds = 6553;
constexpr uint16_t kLongestTimedWaitTenths = 0xFFFE;
constexpr uint64_t kTenthOfASecond = 1'000'000;  // in the timer's 100 ns units
constexpr UINTN kPollStallMicroseconds = 10'000;

void EFIAPI MarkElapsed(EFI_EVENT, void* context) { *static_cast<volatile bool*>(context) = true; }

}  // namespace

uint16_t SetupTimeoutTenths() {
  uint16_t seconds = kDefaultTimeoutSeconds;
  const forms::SETUP_VARIABLE_RECORD* record = forms::GetVariable(kSetupTimeoutVariableIndex);
  if (record != nullptr) {
    EFI_GUID vendor = record->vendorGuid;
    char16_t name[forms::kVariableNameCapacity];
    std::memcpy(name, record->name, sizeof(name));
    name[forms::kVariableNameCapacity - 1] = 0;
    uint16_t stored = 0;
    UINTN size = sizeof(stored);
    if (!EFI_ERROR(
            platform::RuntimeServices().GetVariable(name, &vendor, nullptr, &size, &stored)) &&
        size == sizeof(stored)) {
      seconds = stored;
    } else {
      platform::RuntimeServices().SetVariable(name, &vendor, record->attributes, sizeof(seconds),
                                              &seconds);
    }
  }
  if (seconds == kWaitWithoutLimit) return kWaitWithoutLimit;
  if (seconds >= kLongestTimedWaitSeconds) return kLongestTimedWaitTenths;
  return static_cast<uint16_t>(seconds * 10);
}

void WaitForHotKeys(uint16_t tenths, void (*poll)()) {
  volatile bool elapsed = false;
  platform::Event timer;
  if (tenths != kWaitWithoutLimit) {
    timer = platform::Event::Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, MarkElapsed,
                                    const_cast<bool*>(&elapsed));
    if (!timer || EFI_ERROR(platform::BootServices().SetTimer(timer.get(), TimerRelative,
                                                              tenths * kTenthOfASecond)))
      return;
  }
  while (!elapsed && gEnterSetupRequest == 0 && gBootFlowRequest == 0) {
    poll();
    RunHook(HOOK_POST_WAIT_TICK, nullptr);
    platform::BootServices().Stall(kPollStallMicroseconds);
  }
}

void WaitForAnyKey() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = platform::SystemTable().ConIn;
  if (input == nullptr) return;
  UINTN index = 0;
  platform::BootServices().WaitForEvent(1, &input->WaitForKey, &index);
  EFI_INPUT_KEY key{};
  input->ReadKeyStroke(input, &key);
}
