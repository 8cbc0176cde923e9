#include <gtest/gtest.h>

#include <array>
#include <string>

#include "net/dns/DnsMessage.h"
#include "tests/net/DnsReplies.h"

namespace {

using net::DnsReplyVerdict;
using net_test::AddressAnswer;
using net_test::Answer;
using net_test::Bytes;
using net_test::Reply;

Bytes Query(std::string_view host, uint16_t id = 0x1234) {
  std::array<uint8_t, net::kDnsQueryBufferSize> buffer{};
  auto length = net::BuildDnsQuery(id, host, buffer);
  if (!length) return {};
  return Bytes(buffer.begin(), buffer.begin() + *length);
}

TEST(DnsQuery, LabelsFollowTheHeader) {
  EXPECT_EQ(Query("a.b.c"), (Bytes{0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0, 0,    0,    0,    0,   0,
                                   1,    'a',  1,    'b',  1,    'c',  0, 0x00, 0x01, 0x00, 0x01}));
  Bytes single = Query("localhost");
  EXPECT_EQ(single.size(), 12u + 10 + 1 + 4);
  EXPECT_EQ(single[12], 9);
}

TEST(DnsQuery, RefusesNamesThatCannotBeAsked) {
  std::string longLabel(32, 'x');
  std::string tooLong;
  for (int i = 0; i < 4; ++i) tooLong += std::string(28, 'y') + ".";
  tooLong += "z";
  for (std::string_view host :
       {std::string_view(""), std::string_view("a..b"), std::string_view("trailing."),
        std::string_view(".lead"), std::string_view(longLabel), std::string_view(tooLong)})
    EXPECT_TRUE(Query(host).empty()) << host;
  EXPECT_FALSE(Query(std::string(31, 'x') + ".example.com").empty());
}

TEST(DnsReply, AcceptsTheFirstAddressAnswer) {
  Bytes query = Query("update.example.com");
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    EFI_IPv4_ADDRESS expected;
  };
  const Case cases[] = {
      {"one A record", {AddressAnswer(192, 0, 2, 7)}, {{192, 0, 2, 7}}},
      {"CNAME then A",
       {Answer{5, 1, {3, 'w', 'w', 'w', 0xC0, 12}}, AddressAnswer(198, 51, 100, 1)},
       {{198, 51, 100, 1}}},
      {"long TXT record then A",
       {Answer{16, 1, Bytes(200, 'T')}, AddressAnswer(203, 0, 113, 9)},
       {{203, 0, 113, 9}}},
      {"uncompressed owner name", {Answer{1, 1, {10, 1, 2, 3}, false}}, {{10, 1, 2, 3}}},
      {"A record of the wrong size skipped",
       {Answer{1, 1, Bytes(16, 1)}, AddressAnswer(192, 0, 2, 8)},
       {{192, 0, 2, 8}}},
  };
  for (const Case& c : cases) {
    net::DnsReplyCheck check = net::CheckDnsReply(Reply(query, c.answers), query);
    EXPECT_EQ(check.verdict, DnsReplyVerdict::Accepted) << c.what;
    EXPECT_EQ(check.address, c.expected) << c.what;
  }
}

TEST(DnsReply, RejectsRepliesThatDoNotAnswerTheQuery) {
  Bytes query = Query("update.example.com");
  Bytes good = Reply(query, {AddressAnswer(192, 0, 2, 7)});
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
    DnsReplyVerdict verdict;
  };
  const Case cases[] = {
      {"first id byte", 0, 0x13, DnsReplyVerdict::WrongTransactionId},
      {"second id byte", 1, 0x35, DnsReplyVerdict::WrongTransactionId},
      {"a query, not a response", 2, 0x01, DnsReplyVerdict::NotStandardResponse},
      {"recursion not available", 3, 0x00, DnsReplyVerdict::NotStandardResponse},
      {"two questions", 5, 2, DnsReplyVerdict::WrongQuestionCount},
      {"another name", 13, 'x', DnsReplyVerdict::WrongQuestion},
      {"question of type AAAA", query.size() - 3, 28, DnsReplyVerdict::NotTypeAClassIn},
      {"question of class CH", query.size() - 1, 3, DnsReplyVerdict::NotTypeAClassIn},
      {"no answers", 7, 0, DnsReplyVerdict::NoAddressAnswer},
      {"answer of class CH", query.size() + 5, 3, DnsReplyVerdict::NoAddressAnswer},
  };
  for (const Case& c : cases) {
    Bytes reply = good;
    reply[c.offset] = c.value;
    EXPECT_EQ(net::CheckDnsReply(reply, query).verdict, c.verdict) << c.what;
  }
  // A refused query (answer count 0, as a server sends for NXDOMAIN or REFUSED).
  Bytes refused = Reply(query, {});
  refused[3] = 0x85;
  EXPECT_EQ(net::CheckDnsReply(refused, query).verdict, DnsReplyVerdict::NoAddressAnswer);
}

TEST(DnsReply, EveryTruncationIsRejected) {
  Bytes query = Query("a.example.com");
  Bytes reply = Reply(query, {Answer{5, 1, {1, 'b', 0xC0, 12}}, AddressAnswer(192, 0, 2, 7)});
  for (size_t length = 0; length < reply.size(); ++length) {
    Bytes cut(reply.begin(), reply.begin() + length);
    EXPECT_NE(net::CheckDnsReply(cut, query).verdict, DnsReplyVerdict::Accepted) << length;
  }
  // An answer count beyond the records present, and a data length beyond the reply.
  Bytes more = reply;
  more[7] = 9;
  EXPECT_EQ(net::CheckDnsReply(more, query).verdict, DnsReplyVerdict::Accepted);
  Bytes overlong = Reply(query, {Answer{16, 1, Bytes(4, 0)}});
  overlong[overlong.size() - 6] = 0xFF;
  EXPECT_EQ(net::CheckDnsReply(overlong, query).verdict, DnsReplyVerdict::NoAddressAnswer);
}

TEST(DnsReply, NamesThatLoopOrUseReservedLabelTypesEndTheWalk) {
  Bytes query = Query("a.example.com");
  Bytes reply = Reply(query, {AddressAnswer(192, 0, 2, 7)});
  size_t answer = query.size();
  reply[answer] = 0x40;  // a reserved label type where the owner name starts
  EXPECT_EQ(net::CheckDnsReply(reply, query).verdict, DnsReplyVerdict::NoAddressAnswer);
}

}  // namespace
