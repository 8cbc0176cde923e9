#include "update/network/InternetSwitch.h"

#include <array>

#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"

namespace update {
namespace {

template <size_t N>
struct StoredVariable {
  std::array<uint8_t, N> bytes{};
  uint32_t attributes = 0;
  EFI_STATUS status = EFI_NOT_FOUND;
};

template <size_t N>
StoredVariable<N> ReadWhole(const char16_t* name, const EFI_GUID& guid) {
  StoredVariable<N> variable;
  UINTN size = N;
  variable.status = platform::RuntimeServices().GetVariable(name, &guid, &variable.attributes,
                                                            &size, variable.bytes.data());
  // A variable of another size is not the one this layout describes.
  if (!EFI_ERROR(variable.status) && size != N) variable.status = EFI_BAD_BUFFER_SIZE;
  return variable;
}

template <size_t N>
EFI_STATUS Write(const char16_t* name, const EFI_GUID& guid, const StoredVariable<N>& variable) {
  std::array<uint8_t, N> bytes = variable.bytes;
  return platform::RuntimeServices().SetVariable(name, &guid, variable.attributes, N, bytes.data());
}

}  // namespace

bool EnableInternetUpdate(const InternetSwitchUi& ui) {
  auto stack = ReadWhole<kNetworkStackVarSize>(u"NetworkStackVar", kNetworkStackVarGuid);
  auto setup = ReadWhole<kSetupVariableSize>(u"Setup", SETUP_VARIABLE_GUID);
  if (!EFI_ERROR(stack.status) && !EFI_ERROR(setup.status) && stack.bytes[0] == 1 &&
      setup.bytes[kSetupNetworkStackOffset] == kSetupNetworkStackOn)
    return true;
  if (!ui.confirm || !ui.confirm()) return false;

  // Written back only what was read whole; a failed write leaves the machine running.
  EFI_STATUS status = EFI_ERROR(stack.status) ? stack.status : setup.status;
  if (!EFI_ERROR(status)) {
    stack.bytes[0] = 1;
    status = Write(u"NetworkStackVar", kNetworkStackVarGuid, stack);
  }
  if (!EFI_ERROR(status)) {
    setup.bytes[kSetupNetworkStackOffset] = kSetupNetworkStackOn;
    status = Write(u"Setup", SETUP_VARIABLE_GUID, setup);
  }
  if (!EFI_ERROR(status)) {
    uint8_t enter = 1;
    status = platform::RuntimeServices().SetVariable(
        u"EnterLumoUpdate", &ENTER_LUMO_UPDATE_VARIABLE_GUID,
        EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(enter), &enter);
  }
  if (EFI_ERROR(status)) {
    net::NET_DebugPrint(net::kNetTraceAll, "Network stack switch not stored = %r\n", status);
    if (ui.failed) ui.failed(status);
    return false;
  }
  platform::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return false;
}

}  // namespace update
