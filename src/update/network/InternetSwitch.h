// The switch that turns the platform's network stack on for the internet path. It takes a reset,
// after which the update utility opens by itself.
#pragma once

#include <functional>
#include <string_view>

#include "engine/post/BoardSetupVariables.h"
#include "platform/uefi/SystemTable.h"

namespace update {

inline constexpr EFI_GUID kNetworkStackVarGuid = {
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

inline constexpr size_t kNetworkStackVarSize = 8;
inline constexpr size_t kSetupNetworkStackOffset = 429;
inline constexpr uint8_t kSetupNetworkStackOn = 6;

inline constexpr std::u16string_view kInternetSwitchTitle = u"Lumo Flash 3 Update";
inline constexpr std::u16string_view kInternetSwitchQuestion =
    u"Updating the BIOS via the Internet enables the network-related items, then reboots the "
    u"system automatically. Continue?";

struct InternetSwitchUi {
  // Asks kInternetSwitchQuestion with "Yes" and "No"; true for "Yes".
  std::function<bool()> confirm;
  // Tells the user that the switch could not be stored; nothing was reset.
  std::function<void(EFI_STATUS)> failed;
};

// True when the network stack is on already. Otherwise asks; on "Yes" stores the switch, asks
// for the utility after the reset and resets (cold). False when the user declines or when a
// variable could not be read or written (then the failure was shown and nothing reset).
bool EnableInternetUpdate(const InternetSwitchUi& ui);

}  // namespace update
