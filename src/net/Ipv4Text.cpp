#include "net/Ipv4Text.h"

#include "BuildSettings.h"

namespace net {

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view text) {
  EFI_IPv4_ADDRESS address{};
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != u'.') return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned value = 0;
    size_t digits = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= u'0' && text[digits] <= u'9')
      value = value * 10 + (text[digits++] - u'0');
    if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
    address.Addr[part] = static_cast<uint8_t>(value);
    text.remove_prefix(digits);
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

EFI_IPv4_ADDRESS BuiltInResolverAddress() {
  // The setting is checked by the host tests; a broken one gives 0.0.0.0, which no query reaches.
  return ParseIpv4(build::kDnsResolver).value_or(EFI_IPv4_ADDRESS{});
}

}  // namespace net
