// Receiving responses from a scripted server on the fake TCP4 connection: whole and split
// bodies, a server that closes the connection, one that goes quiet, and refused responses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/http/HttpReceive.h"
#include "net/transport/Endpoints.h"
#include "net/transport/Tcp4Pack.h"
#include "tests/net/NetFixture.h"

namespace {

fake::Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

class HttpReceiveTest : public net_test::NetFixture {
 protected:
  HttpReceiveTest() : tcp(controller) {
    pack.RemotePort = net::kHttpPort;
    net::SetTcpNotifies(pack);
    net::CurrentTcp4Pack = &pack;
    net::NetDeviceHandle = controller;
    EXPECT_EQ(net::TCP_Open(fw.image()), EFI_SUCCESS);
    EXPECT_EQ(net::InitializeInstanceData(pack), EFI_SUCCESS);
  }
  ~HttpReceiveTest() override {
    platform::FreePoolMemory(pack.RxBuffer);
    net::CurrentTcp4Pack = nullptr;
  }

  // Sends a request so the server answers with `segments`, then receives the response.
  EFI_STATUS Fetch(std::vector<fake::Datagram> segments) {
    tcp.server = [segments](const std::string&) { return segments; };
    EXPECT_EQ(net::HttpTransmit("GET /a HTTP/1.1\r\n\r\n"), EFI_SUCCESS);
    return net::HTTP_RecieveFile(pack, body);
  }
  std::string Body() const {
    return body.data() == nullptr ? std::string()
                                  : std::string(reinterpret_cast<const char*>(body.data()));
  }

  fake::FakeTcp4Service tcp;
  net::TCP4_PACK pack{};
  net::HttpBody body;
};

TEST_F(HttpReceiveTest, ABodyInTheFirstSegment) {
  EXPECT_EQ(Fetch({{Text("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")}}), EFI_SUCCESS);
  EXPECT_EQ(Body(), "hello");
  EXPECT_EQ(net::HttpExpectedLength, 0u);  // the progress is reset when the receive ends
  body = net::HttpBody();
  EXPECT_EQ(Fetch({{Text("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}}), EFI_SUCCESS);
  EXPECT_EQ(body.size(), 0u);
  // A body left from an earlier response is not extended by the next one.
  EXPECT_EQ(Fetch({{Text("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx")}}), EFI_SUCCESS);
  EXPECT_EQ(Fetch({{Text("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\ny")}}),
            EFI_INVALID_PARAMETER);
}

TEST_F(HttpReceiveTest, ABodyInManySegmentsArrivesWholeAndInOrder) {
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += static_cast<char>('a' + i % 26);
  expected += std::string(20000, 'z');
  std::vector<fake::Datagram> segments = {
      {Text("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(expected.size()) + "\r\n\r\n" +
            expected.substr(0, 100))}};
  // One 6,000-byte run is read in parts of the 4,096-byte buffer; the rest come as segments.
  segments.push_back({Text(expected.substr(100, 6000)), 20'000});
  for (size_t at = 6100; at < expected.size(); at += 1460)
    segments.push_back({Text(expected.substr(at, 1460)), 20'000});
  EXPECT_EQ(Fetch(segments), EFI_SUCCESS);
  EXPECT_EQ(Body(), expected);
}

TEST_F(HttpReceiveTest, BytesPastTheLengthAreNotPartOfTheBody) {
  EXPECT_EQ(Fetch({{Text("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcHTTP/1.1")}}),
            EFI_SUCCESS);
  EXPECT_EQ(Body(), "abc");
}

TEST_F(HttpReceiveTest, AServerThatClosesBeforeTheEndFails) {
  tcp.server = [](const std::string&) {
    return std::vector<fake::Datagram>{{Text("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc")}};
  };
  ASSERT_EQ(net::HttpTransmit("GET /a HTTP/1.1\r\n\r\n"), EFI_SUCCESS);
  tcp.CloseByServer();
  EXPECT_EQ(net::HTTP_RecieveFile(pack, body), EFI_CONNECTION_FIN);
  // An idle connection the server closed answers the next request with the same status.
  net::HttpBody next;
  EXPECT_EQ(net::HTTP_RecieveFile(pack, next), EFI_CONNECTION_FIN);
}

TEST_F(HttpReceiveTest, ASilentServerEndsTheWaitAfterThirtySeconds) {
  double start = Seconds();
  EXPECT_EQ(Fetch({}), EFI_TIMEOUT);
  EXPECT_NEAR(Seconds() - start, 30.0, 0.1);
  EXPECT_EQ(tcp.PendingReceives(), 0u);  // cancelled: no late segment lands anywhere
  // The time-out counts silence, not the whole transfer: a slow body still arrives.
  std::vector<fake::Datagram> slow = {{Text("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na")},
                                      {Text("b"), 200'000'000},
                                      {Text("c"), 200'000'000}};
  start = Seconds();
  body = net::HttpBody();
  EXPECT_EQ(Fetch(slow), EFI_SUCCESS);
  EXPECT_GE(Seconds() - start, 39.99);  // two silences of 20 seconds each
  EXPECT_EQ(Body(), "abc");
}

TEST_F(HttpReceiveTest, RefusedResponsesFail) {
  struct Case {
    std::string_view text;
    EFI_STATUS status;
  };
  const Case cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", EFI_NOT_FOUND},
      {"HTTP/1.1 301 Moved\r\nLocation: /b\r\n\r\n", EFI_NOT_FOUND},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", EFI_PROTOCOL_ERROR},
      {"garbage\r\n\r\n", EFI_PROTOCOL_ERROR},
  };
  for (const Case& c : cases) {
    body = net::HttpBody();
    EXPECT_EQ(Fetch({{Text(c.text)}}), c.status) << c.text;
  }
}

}  // namespace
