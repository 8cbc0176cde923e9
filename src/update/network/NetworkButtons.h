// The network page's buttons and its opening. A method button pressed once only selects the
// method; the second press (or "Next") acts.
#pragma once

#include "platform/uefi/Ip4Config.h"
#include "update/network/InternetSwitch.h"
#include "update/network/UpdateCheck.h"

namespace update {

// The fixed-IP path counts the devices that offer the older IPv4 configuration interface.
inline constexpr EFI_GUID kIp4ConfigProtocolGuid = EFI_IP4_CONFIG_PROTOCOL_GUID;

// What the buttons work on: the connection, the page and this driver's image.
struct NetworkPageContext {
  NetworkConnection& connection;
  NetworkPage& page;
  EFI_HANDLE image;
};

// False when the network stack had to be switched on (or the user declined); otherwise the page
// is open on the connection-type panel, and a connection that is up is checked at once.
bool OpenNetworkPage(NetworkPageContext& context, const InternetSwitchUi& ui);

EFI_STATUS OnConnectDhcp(NetworkPageContext& context);
EFI_STATUS OnConnectPppoe(NetworkPageContext& context);
EFI_STATUS OnConnectFixedIp(NetworkPageContext& context);
EFI_STATUS OnNetworkNext(NetworkPageContext& context);
EFI_STATUS OnNetworkApply(NetworkPageContext& context);
EFI_STATUS OnNetworkPanelBack(NetworkPageContext& context);
EFI_STATUS OnNetworkPageBack(NetworkPageContext& context);

}  // namespace update
