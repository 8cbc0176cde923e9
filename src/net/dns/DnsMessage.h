// DNS A-record query and reply, as pure functions over byte spans: no state, no firmware.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/uefi/Ip4.h"

namespace net {

inline constexpr size_t kDnsQueryBufferSize = 128;
// A label is assembled in a 32-byte scratch area with its terminator.
inline constexpr size_t kDnsMaxLabelLength = 31;

// The query for `host` with the id `transactionId`: its length in `out`, or nothing when the
// name is empty, has an empty or over-long label, or the query would not fit in `out`.
std::optional<size_t> BuildDnsQuery(uint16_t transactionId, std::string_view host,
                                    std::span<uint8_t> out);

enum class DnsReplyVerdict : uint8_t {
  Accepted,
  WrongTransactionId,
  NotStandardResponse,
  WrongQuestionCount,
  WrongQuestion,
  NotTypeAClassIn,
  NoAddressAnswer,
};

struct DnsReplyCheck {
  DnsReplyVerdict verdict;
  EFI_IPv4_ADDRESS address;  // the answer's address when accepted
};

// Checks `reply` against the query it answers: the same id and question, a response with
// recursion available, and an answer of type A, class IN with 4 bytes of data. Every read is
// bounded by the reply's length; a reply that ends early is rejected.
DnsReplyCheck CheckDnsReply(std::span<const uint8_t> reply, std::span<const uint8_t> query);

// The trace line that names the verdict.
const char* DnsVerdictTrace(DnsReplyVerdict verdict);

}  // namespace net
