// Dotted-quad IPv4 addresses as text ("192.0.2.1"): exactly four decimal parts of 0 to 255.
#pragma once

#include <optional>
#include <string_view>

#include "platform/uefi/Ip4.h"

namespace net {

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view text);

// The built-in resolver of the build settings, asked when a link brings no name server.
EFI_IPv4_ADDRESS BuiltInResolverAddress();

}  // namespace net
