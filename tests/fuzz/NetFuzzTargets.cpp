// Fuzz targets for the parsers of network data and of the update index. One target per build
// (NET_FUZZ_TARGET); inputs that hold several packets are split by a two-byte length prefix.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "net/dns/DnsMessage.h"
#include "net/http/HttpResponse.h"
#include "net/ppp/PppSession.h"
#include "net/pppoe/PppoeDiscovery.h"
#include "update/index/UpdateIndex.h"
#include "update/zip/ZipMember.h"

namespace {

// The packets of an input: each is a big-endian length and that many bytes (cut at the end).
std::vector<std::span<const uint8_t>> Packets(std::span<const uint8_t> input) {
  std::vector<std::span<const uint8_t>> packets;
  while (input.size() >= 2) {
    size_t length = (input[0] << 8) | input[1];
    input = input.subspan(2);
    length = std::min(length, input.size());
    packets.push_back(input.first(length));
    input = input.subspan(length);
  }
  return packets;
}

[[maybe_unused]] void FuzzDnsReply(std::span<const uint8_t> input) {
  std::array<uint8_t, net::kDnsQueryBufferSize> query{};
  auto length = net::BuildDnsQuery(0x1234, "update.example.com", query);
  net::CheckDnsReply(input, std::span<const uint8_t>(query.data(), *length));
}

[[maybe_unused]] void FuzzPppoeDiscovery(std::span<const uint8_t> input) {
  constexpr net::MacAddress kOwn = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  net::PppoeDiscovery client(kOwn, {'B', 'I', 'O', 'S'}, [](net::PppoeFrame&&) {});
  client.Start();
  for (std::span<const uint8_t> frame : Packets(input)) {
    client.OnDiscoveryFrame(frame);
    client.AcceptSessionFrame(frame);
    client.OnTimer();
  }
}

[[maybe_unused]] void FuzzPppSession(std::span<const uint8_t> input) {
  uint32_t draw = 7;
  net::PppSession session(
      {{'u'}, {'p'}}, [](uint16_t, std::span<const uint8_t>) { return EFI_SUCCESS; },
      [&draw] { return draw += 0x9E3779B9; });
  session.Start();
  for (std::span<const uint8_t> payload : Packets(input)) {
    session.OnPacket(payload);
    session.OnTick();
  }
}

[[maybe_unused]] void FuzzUpdateIndex(std::span<const uint8_t> input) {
  auto entries = update::ParseUpdateIndex(
      std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
  update::NewestEntry(entries);
}

[[maybe_unused]] void FuzzHttpResponseHead(std::span<const uint8_t> input) {
  auto head = net::ParseResponseHead(input);
  if (head && head->bodyOffset > input.size()) __builtin_trap();
}

// The archive's first member, inflated when its header holds: the size allocated is the
// header's, bounded by the reader.
[[maybe_unused]] void FuzzZipMember(std::span<const uint8_t> input) {
  auto member = update::ReadFirstZipMember(input);
  if (!member) return;
  update::MemberFileName(member->name);
  std::vector<uint8_t> out(member->unpackedSize);
  update::InflateZipMember(*member, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
#if NET_FUZZ_TARGET == 1
  FuzzDnsReply(input);
#elif NET_FUZZ_TARGET == 2
  FuzzPppoeDiscovery(input);
#elif NET_FUZZ_TARGET == 3
  FuzzPppSession(input);
#elif NET_FUZZ_TARGET == 4
  FuzzUpdateIndex(input);
#elif NET_FUZZ_TARGET == 5
  FuzzHttpResponseHead(input);
#else
  FuzzZipMember(input);
#endif
  return 0;
}
