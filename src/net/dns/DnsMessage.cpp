#include "net/dns/DnsMessage.h"

#include <cstring>

#include "platform/ByteReader.h"

namespace net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr uint8_t kResponseBit = 0x80;            // flags, first byte
constexpr uint8_t kRecursionAvailableBit = 0x80;  // flags, second byte
constexpr uint8_t kCompressionMark = 0xC0;

std::optional<uint16_t> ReadBigEndian16(const platform::ByteReader& reader, size_t offset) {
  auto bytes = reader.Slice(offset, 2);
  if (!bytes) return std::nullopt;
  return static_cast<uint16_t>(((*bytes)[0] << 8) | (*bytes)[1]);
}

// The offset just behind the name that starts at `offset`: labels up to the zero byte, or up
// to a compression pointer (which ends the name in place).
std::optional<size_t> SkipName(const platform::ByteReader& reader, size_t offset) {
  for (;;) {
    auto length = reader.Read<uint8_t>(offset);
    if (!length) return std::nullopt;
    if ((*length & kCompressionMark) == kCompressionMark) {
      if (!reader.Contains(offset, 2)) return std::nullopt;
      return offset + 2;
    }
    if ((*length & kCompressionMark) != 0) return std::nullopt;
    if (*length == 0) return offset + 1;
    if (!reader.Contains(offset + 1, *length)) return std::nullopt;
    offset += 1 + *length;
  }
}

// Walks the answer records behind the question; the first A/IN record with four data bytes
// gives the address.
std::optional<EFI_IPv4_ADDRESS> FindAddress(const platform::ByteReader& reader, size_t offset,
                                            uint16_t answers) {
  for (uint16_t i = 0; i < answers; ++i) {
    auto fields = SkipName(reader, offset);
    if (!fields) return std::nullopt;
    auto type = ReadBigEndian16(reader, *fields);
    auto klass = ReadBigEndian16(reader, *fields + 2);
    auto dataLength = ReadBigEndian16(reader, *fields + 8);
    if (!type || !klass || !dataLength) return std::nullopt;
    size_t data = *fields + 10;
    auto bytes = reader.Slice(data, *dataLength);
    if (!bytes) return std::nullopt;
    if (*type == kTypeA && *klass == kClassIn && *dataLength == 4) {
      EFI_IPv4_ADDRESS address;
      std::memcpy(address.Addr, bytes->data(), 4);
      return address;
    }
    offset = data + *dataLength;
  }
  return std::nullopt;
}

}  // namespace

std::optional<size_t> BuildDnsQuery(uint16_t transactionId, std::string_view host,
                                    std::span<uint8_t> out) {
  if (host.empty()) return std::nullopt;
  size_t length = kHeaderSize;
  if (out.size() < kHeaderSize) return std::nullopt;
  const uint8_t header[kHeaderSize] = {static_cast<uint8_t>(transactionId >> 8),
                                       static_cast<uint8_t>(transactionId),
                                       0x01,
                                       0x00,
                                       0x00,
                                       0x01};
  std::memcpy(out.data(), header, kHeaderSize);
  for (;;) {
    size_t dot = host.find('.');
    std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > kDnsMaxLabelLength) return std::nullopt;
    if (out.size() - length < 1 + label.size()) return std::nullopt;
    out[length++] = static_cast<uint8_t>(label.size());
    std::memcpy(out.data() + length, label.data(), label.size());
    length += label.size();
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  constexpr uint8_t kTail[] = {0x00, 0x00, kTypeA, 0x00, kClassIn};
  if (out.size() - length < sizeof(kTail)) return std::nullopt;
  std::memcpy(out.data() + length, kTail, sizeof(kTail));
  return length + sizeof(kTail);
}

DnsReplyCheck CheckDnsReply(std::span<const uint8_t> reply, std::span<const uint8_t> query) {
  platform::ByteReader in(reply);
  auto reject = [](DnsReplyVerdict verdict) { return DnsReplyCheck{verdict, {}}; };
  if (query.size() < kHeaderSize + 5 || !in.Contains(0, kHeaderSize) || reply[0] != query[0] ||
      reply[1] != query[1])
    return reject(DnsReplyVerdict::WrongTransactionId);
  if ((reply[2] & kResponseBit) == 0 || (reply[3] & kRecursionAvailableBit) == 0)
    return reject(DnsReplyVerdict::NotStandardResponse);
  if (reply[4] != query[4] || reply[5] != query[5])
    return reject(DnsReplyVerdict::WrongQuestionCount);
  // The question is echoed as it was asked: the name's labels and terminator, type, class.
  size_t nameLength = query.size() - kHeaderSize - 4;
  auto echoed = in.Slice(kHeaderSize, nameLength);
  if (!echoed || std::memcmp(echoed->data(), query.data() + kHeaderSize, nameLength) != 0)
    return reject(DnsReplyVerdict::WrongQuestion);
  size_t typeOffset = kHeaderSize + nameLength;
  if (ReadBigEndian16(in, typeOffset) != kTypeA || ReadBigEndian16(in, typeOffset + 2) != kClassIn)
    return reject(DnsReplyVerdict::NotTypeAClassIn);
  auto answers = ReadBigEndian16(in, 6);
  auto address = FindAddress(in, typeOffset + 4, answers.value_or(0));
  if (!address) return reject(DnsReplyVerdict::NoAddressAnswer);
  return DnsReplyCheck{DnsReplyVerdict::Accepted, *address};
}

const char* DnsVerdictTrace(DnsReplyVerdict verdict) {
  switch (verdict) {
    case DnsReplyVerdict::Accepted:
      return "";
    case DnsReplyVerdict::WrongTransactionId:
      return "Transaction ID wrong!\n";
    case DnsReplyVerdict::NotStandardResponse:
      return "Query error: not standard query!\n";
    case DnsReplyVerdict::WrongQuestionCount:
      return "question count wrong!\n";
    case DnsReplyVerdict::WrongQuestion:
      return "question query wrong!\n";
    case DnsReplyVerdict::NotTypeAClassIn:
      return "Not Type A,Class IN!\n";
    case DnsReplyVerdict::NoAddressAnswer:
      return "no IP answer!\n";
  }
  return "";
}

}  // namespace net
