// The HTTP client's request text, the head of its responses and the growing body buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "net/http/HttpBody.h"
#include "net/http/HttpResponse.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(HttpRequest, AsksForTheBodyUnencoded) {
  std::array<char, net::kHttpRequestBufferSize> buffer{};
  auto length = net::BuildGetRequest("update.example.com", "/pub/idx/a.idx", buffer);
  ASSERT_TRUE(length);
  EXPECT_EQ(std::string(buffer.data()),
            "GET /pub/idx/a.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
            "Host: update.example.com\r\nConnection: Keep-Alive\r\n\r\n");
  EXPECT_EQ(*length, std::string(buffer.data()).size());
}

TEST(HttpRequest, RefusesTextThatWouldChangeTheRequestOrOverflow) {
  std::array<char, net::kHttpRequestBufferSize> buffer{};
  for (std::string_view path : {"/a b", "/a\r\nX: y", "/a\tb", ""})
    EXPECT_FALSE(net::BuildGetRequest("h", path, buffer)) << path;
  EXPECT_FALSE(net::BuildGetRequest("h\r\n", "/a", buffer));
  // The request with its NUL must fit the buffer exactly; one more byte does not.
  std::array<char, 16> small{};
  std::string fixed =
      "GET  HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\nHost: h"
      "\r\nConnection: Keep-Alive\r\n\r\n";
  std::string path(buffer.size() - fixed.size() - 1, 'p');
  EXPECT_TRUE(net::BuildGetRequest("h", path, buffer));
  EXPECT_FALSE(net::BuildGetRequest("h", path + "p", buffer));
  EXPECT_FALSE(net::BuildGetRequest("h", "/", small));
}

TEST(HttpResponseHead, ReadsStatusLengthAndBodyStart) {
  struct Case {
    std::string_view text;
    uint32_t status;
    uint64_t length;
    size_t body;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, 5, 38},
      {"HTTP/1.1 200 OK\r\ncontent-length:0\r\n\r\n", 200, 0, 37},
      {"HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\n", 404, net::kUnknownContentLength, 37},
      {"HTTP/1.1 200\r\nX-Length: 9\r\nContent-Length:  12 \r\n\r\n", 200, 12, 51},
  };
  for (const Case& c : cases) {
    auto head = net::ParseResponseHead(Bytes(c.text));
    ASSERT_TRUE(head) << c.text;
    EXPECT_EQ(head->status, c.status) << c.text;
    EXPECT_EQ(head->contentLength, c.length) << c.text;
    EXPECT_EQ(head->bodyOffset, c.body) << c.text;
  }
}

TEST(HttpResponseHead, RefusesHeadsThatWouldMisreadTheBody) {
  for (std::string_view text : {
           "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",  // headers go on past the segment
           "<html>\r\n\r\n",
           "HTTP/1.1 2x0 OK\r\n\r\n",
           "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\n",
           "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
           "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
           "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n",
           "HTTP/1.1 200 OK\r\nno colon\r\n\r\n",
       })
    EXPECT_FALSE(net::ParseResponseHead(Bytes(text))) << text;
}

TEST(HttpBody, GrowsByDoublingAndKeepsANulPastTheData) {
  fake::FakeFirmware fw;
  net::HttpBody body;
  std::vector<uint8_t> segment(1460, 0);
  std::vector<uint8_t> expected;
  // 146,000 bytes from 4,096 by doubling take seven buffers, not one per segment.
  fw.FailPoolAfter(7);
  for (int i = 0; i < 100; ++i) {
    std::fill(segment.begin(), segment.end(), static_cast<uint8_t>(i));
    ASSERT_TRUE(body.Append(segment));
    expected.insert(expected.end(), segment.begin(), segment.end());
  }
  EXPECT_EQ(fw.LivePoolAllocations(), 1u);  // every outgrown buffer was freed
  ASSERT_EQ(body.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), body.data()));
  EXPECT_EQ(body.data()[body.size()], 0);
  uint8_t* released = body.Release();
  EXPECT_EQ(body.size(), 0u);
  platform::FreePoolMemory(released);
}

TEST(HttpBody, AnExhaustedPoolKeepsTheBytesSoFar) {
  fake::FakeFirmware fw;
  net::HttpBody body;
  ASSERT_TRUE(body.Append(Bytes("abc")));
  fw.FailPoolAfter(0);
  std::vector<uint8_t> big(8192, 'x');
  EXPECT_FALSE(body.Append(big));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data())), "abc");
}

}  // namespace
