#include "net/ppp/IpcpOptions.h"

#include <cstring>

namespace net {
namespace {

bool IsAddressOption(const PppOption& option) {
  return (option.type == kIpcpAddress || option.type == kIpcpPrimaryDns ||
          option.type == kIpcpSecondaryDns) &&
         option.whole.size() == 6;
}

EFI_IPv4_ADDRESS AddressOf(const PppOption& option) {
  EFI_IPv4_ADDRESS address;
  std::memcpy(address.Addr, option.value.data(), 4);
  return address;
}

void AppendAddress(std::vector<uint8_t>& out, uint8_t type, const EFI_IPv4_ADDRESS& address) {
  AppendOption(out, type, address.Addr);
}

}  // namespace

std::vector<uint8_t> BuildIpcpRequestOptions(const IpcpOwnOptions& own) {
  std::vector<uint8_t> out;
  AppendAddress(out, kIpcpAddress, own.address);
  if (own.askPrimaryDns) AppendAddress(out, kIpcpPrimaryDns, own.primaryDns);
  if (own.askSecondaryDns) AppendAddress(out, kIpcpSecondaryDns, own.secondaryDns);
  return out;
}

IpcpRequestAnswer CheckIpcpRequest(std::span<const uint8_t> options) {
  auto list = ParsePppOptions(options);
  if (!list) return {kConfigureReject, {options.begin(), options.end()}, std::nullopt};
  std::vector<uint8_t> reject;
  std::optional<EFI_IPv4_ADDRESS> peer;
  for (const PppOption& option : *list) {
    bool zero = IsAddressOption(option) && AddressOf(option) == EFI_IPv4_ADDRESS{};
    if (IsAddressOption(option) && option.type == kIpcpAddress) {
      if (!zero) peer = AddressOf(option);
    } else if (!IsAddressOption(option) || zero) {
      reject.insert(reject.end(), option.whole.begin(), option.whole.end());
    }
  }
  if (!reject.empty()) return {kConfigureReject, std::move(reject), std::nullopt};
  return {kConfigureAck, {options.begin(), options.end()}, peer};
}

std::vector<uint8_t> ApplyIpcpNak(IpcpOwnOptions& own, std::span<const uint8_t> options) {
  std::vector<uint8_t> reject;
  auto list = ParsePppOptions(options);
  if (!list) return reject;
  for (const PppOption& option : *list) {
    if (!IsAddressOption(option)) {
      reject.insert(reject.end(), option.whole.begin(), option.whole.end());
    } else if (option.type == kIpcpAddress) {
      own.address = AddressOf(option);
    } else if (option.type == kIpcpPrimaryDns) {
      own.primaryDns = AddressOf(option);
    } else {
      own.secondaryDns = AddressOf(option);
    }
  }
  return reject;
}

bool ApplyIpcpReject(IpcpOwnOptions& own, std::span<const uint8_t> options) {
  auto list = ParsePppOptions(options);
  if (!list) return true;
  bool usable = true;
  for (const PppOption& option : *list) {
    if (option.type == kIpcpAddress) usable = false;
    if (option.type == kIpcpPrimaryDns) own.askPrimaryDns = false;
    if (option.type == kIpcpSecondaryDns) own.askSecondaryDns = false;
  }
  return usable;
}

}  // namespace net
