#include "board/loader/NetworkStackSwitch.h"

#include <array>

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "update/network/InternetSwitch.h"

namespace board {
namespace {

constexpr uint32_t kSwitchAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

}  // namespace

void ProvideNetworkStackSwitch() {
  std::array<uint8_t, update::kNetworkStackVarSize> stack{};
  UINTN size = stack.size();
  EFI_STATUS status = platform::RuntimeServices().GetVariable(
      u"NetworkStackVar", &update::kNetworkStackVarGuid, nullptr, &size, stack.data());
  if (status != EFI_NOT_FOUND) {
    platform::TraceHex("board: network stack switch ", EFI_ERROR(status) ? status : stack[0]);
    return;
  }
  stack = {};
  status =
      platform::RuntimeServices().SetVariable(u"NetworkStackVar", &update::kNetworkStackVarGuid,
                                              kSwitchAttributes, stack.size(), stack.data());
  platform::TraceHex("board: network stack switch created, status ", status);
}

}  // namespace board
