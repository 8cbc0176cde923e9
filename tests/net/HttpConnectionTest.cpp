// Fetching files over the client's keep-alive connection from a scripted server, including one
// that closes the idle connection between two requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/http/HttpConnection.h"
#include "net/transport/Endpoints.h"
#include "tests/net/NetFixture.h"

namespace {

class HttpConnectionTest : public net_test::NetFixture {
 protected:
  HttpConnectionTest() : tcp(controller) {
    pack.RemotePort = net::kHttpPort;
    pack.StationAddress = {{10, 0, 2, 15}};
    pack.SubnetMask = {{255, 255, 255, 0}};
    net::SetTcpNotifies(pack);
    net::NetDeviceHandle = controller;
    net::ResolvedAddress = {{192, 0, 2, 80}};
    connection.pack = &pack;
    // The server answers each request with its path as the body.
    tcp.server = [this](const std::string& request) {
      requests.push_back(request);
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      std::string head =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(path.size()) + "\r\n\r\n";
      std::string text = head + path;
      return std::vector<fake::Datagram>{{fake::Bytes(text.begin(), text.end())}};
    };
  }
  ~HttpConnectionTest() override {
    platform::FreePoolMemory(pack.RxBuffer);
    if (connection.config != nullptr) platform::FreePoolMemory(connection.config->ControlOption);
    platform::FreePoolMemory(connection.config);
    net::CurrentTcp4Pack = nullptr;
  }

  EFI_STATUS Fetch(std::string_view path, std::string& text) {
    net::HttpBody body;
    EFI_STATUS status = net::HttpFetch(connection, "update.example.com", path, body);
    text = body.data() == nullptr ? "" : reinterpret_cast<const char*>(body.data());
    return status;
  }

  fake::FakeTcp4Service tcp;
  net::TCP4_PACK pack{};
  net::HttpConnection connection;
  std::vector<std::string> requests;
};

TEST_F(HttpConnectionTest, RequestsShareOneConnection) {
  ASSERT_EQ(net::HttpConnect(fw.image(), connection), EFI_SUCCESS);
  EXPECT_EQ(tcp.config.AccessPoint.RemoteAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
  std::string text;
  EXPECT_EQ(Fetch("/pub/a.idx", text), EFI_SUCCESS);
  EXPECT_EQ(text, "/pub/a.idx");
  EXPECT_EQ(Fetch("/pub/b.zip", text), EFI_SUCCESS);
  EXPECT_EQ(text, "/pub/b.zip");
  EXPECT_EQ(tcp.connects, 1u);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("Accept-Encoding: identity\r\n"), std::string::npos);
  EXPECT_NE(requests[0].find("Host: update.example.com\r\n"), std::string::npos);
}

TEST_F(HttpConnectionTest, AConnectionClosedWhileIdleIsOpenedAgainOnce) {
  ASSERT_EQ(net::HttpConnect(fw.image(), connection), EFI_SUCCESS);
  std::string text;
  ASSERT_EQ(Fetch("/pub/a.idx", text), EFI_SUCCESS);
  tcp.CloseByServer();  // the server's keep-alive time ran out
  EXPECT_EQ(Fetch("/pub/b.zip", text), EFI_SUCCESS);
  EXPECT_EQ(text, "/pub/b.zip");
  EXPECT_EQ(tcp.connects, 2u);
  EXPECT_EQ(tcp.resets, 1u);
}

TEST_F(HttpConnectionTest, AResponseCutShortIsNotRequestedAgain) {
  ASSERT_EQ(net::HttpConnect(fw.image(), connection), EFI_SUCCESS);
  tcp.closeAfterReply = true;
  tcp.server = [](const std::string&) {
    std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart";
    return std::vector<fake::Datagram>{{fake::Bytes(text.begin(), text.end())}};
  };
  std::string text;
  EXPECT_EQ(Fetch("/pub/b.zip", text), EFI_CONNECTION_FIN);
  EXPECT_EQ(tcp.connects, 1u);
  // The next request finds the connection closed and reconnects once; a server that then
  // closes again without a reply ends the fetch.
  tcp.server = [](const std::string&) { return std::vector<fake::Datagram>{}; };
  EXPECT_EQ(Fetch("/pub/b.zip", text), EFI_CONNECTION_FIN);
  EXPECT_EQ(tcp.connects, 2u);
}

TEST_F(HttpConnectionTest, UnsafePathsAreNotSent) {
  ASSERT_EQ(net::HttpConnect(fw.image(), connection), EFI_SUCCESS);
  std::string text;
  EXPECT_EQ(Fetch("/a b\r\nHost: elsewhere", text), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(requests.empty());
}

}  // namespace
