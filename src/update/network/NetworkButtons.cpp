#include "update/network/NetworkButtons.h"

#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace update {
namespace {

constexpr uint8_t kChoiceDhcp = 1;
constexpr uint8_t kChoicePppoe = 2;
constexpr uint8_t kChoiceFixedIp = 3;

// Brings the link up and, once HTTP is connected, checks for an update.
EFI_STATUS ConnectAndCheck(NetworkPageContext& context) {
  InstallNetworkProtocols(context.connection, context.image);
  EFI_STATUS status = StartNetwork(context.connection, context.page);
  if (status == EFI_SUCCESS)
    CheckUpdateIndex(context.connection, context.page, CurrentUpdateOffer());
  return status;
}

EFI_STATUS ConnectDhcp(NetworkPageContext& context) {
  context.connection.pendingChoice = 0;
  context.connection.mode = NetworkMode::Dhcp;
  return ConnectAndCheck(context);
}

EFI_STATUS EnterPanel(NetworkPageContext& context, NetworkMode mode, NetworkPanel panel) {
  context.connection.pendingChoice = 0;
  context.connection.mode = mode;
  context.page.SwitchPanel(panel);
  return EFI_SUCCESS;
}

EFI_STATUS ApplyFixedIp(NetworkPageContext& context) {
  NetworkConnection& c = context.connection;
  InstallNetworkProtocols(c, context.image);
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &kIp4ConfigProtocolGuid, nullptr, &count, &handles);
  platform::FreePoolMemory(static_cast<void*>(handles));
  if (EFI_ERROR(status)) return status;
  c.controllerIndex = 0;
  status = StartNetwork(c, context.page);
  if (EFI_ERROR(status) && count == 2) {
    c.controllerIndex = 1;
    status = StartNetwork(c, context.page);
  }
  if (status == EFI_SUCCESS) CheckUpdateIndex(c, context.page, CurrentUpdateOffer());
  if (EFI_ERROR(status)) ShowNetworkFailure(c, context.page, NetworkFailure::ConnectionFailed);
  return status;
}

}  // namespace

bool OpenNetworkPage(NetworkPageContext& context, const InternetSwitchUi& ui) {
  if (!EnableInternetUpdate(ui)) return false;
  SelectUpdateServer(context.connection);
  context.connection.pendingChoice = 0;
  context.page.SwitchPanel(NetworkPanel::ConnectionType);
  if (context.connection.connected)
    CheckUpdateIndex(context.connection, context.page, CurrentUpdateOffer());
  return true;
}

EFI_STATUS OnConnectDhcp(NetworkPageContext& context) {
  if (context.connection.pendingChoice == kChoiceDhcp) return ConnectDhcp(context);
  context.connection.pendingChoice = kChoiceDhcp;
  return EFI_SUCCESS;
}

EFI_STATUS OnConnectPppoe(NetworkPageContext& context) {
  if (context.connection.pendingChoice == kChoicePppoe)
    return EnterPanel(context, NetworkMode::Pppoe, NetworkPanel::Pppoe);
  context.connection.pendingChoice = kChoicePppoe;
  return EFI_SUCCESS;
}

EFI_STATUS OnConnectFixedIp(NetworkPageContext& context) {
  if (context.connection.pendingChoice == kChoiceFixedIp)
    return EnterPanel(context, NetworkMode::FixedIp, NetworkPanel::FixedIp);
  context.connection.pendingChoice = kChoiceFixedIp;
  return EFI_SUCCESS;
}

EFI_STATUS OnNetworkNext(NetworkPageContext& context) {
  switch (context.connection.pendingChoice) {
    case kChoiceDhcp:
      return ConnectDhcp(context);
    case kChoicePppoe:
      return EnterPanel(context, NetworkMode::Pppoe, NetworkPanel::Pppoe);
    case kChoiceFixedIp:
      return EnterPanel(context, NetworkMode::FixedIp, NetworkPanel::FixedIp);
    default:
      return EFI_SUCCESS;
  }
}

EFI_STATUS OnNetworkApply(NetworkPageContext& context) {
  context.page.CommitEdits();
  switch (context.connection.mode) {
    case NetworkMode::Pppoe:
      return ConnectAndCheck(context);
    case NetworkMode::FixedIp:
      return ApplyFixedIp(context);
    default:
      return EFI_SUCCESS;
  }
}

EFI_STATUS OnNetworkPanelBack(NetworkPageContext& context) {
  context.page.SwitchPanel(NetworkPanel::ConnectionType);
  return EFI_SUCCESS;
}

EFI_STATUS OnNetworkPageBack(NetworkPageContext& context) {
  context.page.SwitchPanel(NetworkPanel::ConnectionType);
  context.page.ShowStoragePage();
  return EFI_SUCCESS;
}

}  // namespace update
