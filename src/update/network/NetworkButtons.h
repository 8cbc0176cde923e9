// The network page's buttons and its opening. A method button pressed once only selects the
// method; the second press (or "Next") acts.
#pragma once

#include "update/network/InternetSwitch.h"
#include "update/network/UpdateCheck.h"

namespace update {

inline constexpr EFI_GUID kIp4ConfigProtocolGuid = {
    0x3B95AA31, 0x3793, 0x434B, {0x86, 0x67, 0xC8, 0x07, 0x08, 0x92, 0xE0, 0x5E}};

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
