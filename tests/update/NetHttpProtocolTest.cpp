// The HTTP and download interfaces over a scripted server: the context they share, the index
// and the image it keeps, the limits on paths and the address text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "net/http/HttpReceive.h"
#include "net/transport/Endpoints.h"
#include "tests/net/NetFixture.h"
#include "tests/update/ZipFixture.h"
#include "update/download/NetDownloadProtocol.h"

namespace {

using update::gNetDownload;
using update::gNetHttp;

class NetHttpProtocolTest : public net_test::NetFixture {
 protected:
  NetHttpProtocolTest() : tcp(controller) {
    net::ResolvedAddress = {{192, 0, 2, 80}};
    tcp.server = [this](const std::string& request) {
      requests.push_back(request);
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      auto file = files.find(path);
      std::string text =
          file == files.end()
              ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
              : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file->second.size()) +
                    "\r\n\r\n" + file->second;
      return std::vector<fake::Datagram>{{fake::Bytes(text.begin(), text.end())}};
    };
    gNetHttp.ImageHandle = fw.image();
    EXPECT_EQ(gNetHttp.HTTPInit(&gNetHttp, &context, {{10, 0, 2, 15}}, {{255, 255, 255, 0}}),
              EFI_SUCCESS);
    EXPECT_EQ(gNetHttp.HTTPConnect(&gNetHttp, controller, nullptr, context), EFI_SUCCESS);
    gNetHttp.HTTPptr = context;
    gNetDownload.HTTPptr = context;
  }
  ~NetHttpProtocolTest() override {
    gNetHttp.HTTPptr = nullptr;
    gNetDownload.HTTPptr = nullptr;
    update::ReleaseHttpContext(context);
  }

  fake::FakeTcp4Service tcp;
  update::HTTP_DATA* context = nullptr;
  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
};

TEST_F(NetHttpProtocolTest, TheConnectionIsMadeFromTheContextsAddresses) {
  EXPECT_EQ(tcp.config.AccessPoint.StationAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 15}}));
  EXPECT_EQ(tcp.config.AccessPoint.RemoteAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
  EXPECT_EQ(tcp.config.AccessPoint.RemotePort, 80);
  EXPECT_EQ(gNetHttp.HTTPConnect(&gNetHttp, nullptr, nullptr, context), EFI_ABORTED);
}

TEST_F(NetHttpProtocolTest, TheIndexIsKeptInTheContextAndReplacedByTheNextFetch) {
  files["/a.idx"] = "<version>4012\r\n<release-date>01/02/2026\r\n<path>/pub/A.zip\r\n";
  files["/b.idx"] = "<version>4013\r\n<release-date>01/03/2026\r\n<path>/pub/B.zip\r\n";
  ASSERT_EQ(gNetHttp.GET_Idx(&gNetHttp, context, "update.example.com", "/a.idx"), EFI_SUCCESS);
  EXPECT_EQ(context->EntryCount, 1u);
  EXPECT_EQ(context->IdexDataptr->Version, 4012u);
  size_t live = fw.LivePoolAllocations();
  ASSERT_EQ(gNetHttp.GET_Idx(&gNetHttp, context, "update.example.com", "/b.idx"), EFI_SUCCESS);
  EXPECT_EQ(context->IdexDataptr->Version, 4013u);
  EXPECT_EQ(fw.LivePoolAllocations(), live);
  // A failed fetch keeps the index it had.
  EXPECT_EQ(gNetHttp.GET_Idx(&gNetHttp, context, "update.example.com", "/none.idx"), EFI_NOT_FOUND);
  EXPECT_EQ(context->IdexDataptr->Version, 4013u);
  EXPECT_NE(requests[0].find("Host: update.example.com\r\n"), std::string::npos);
}

TEST_F(NetHttpProtocolTest, PathsLongerThanTheirBufferAreRefusedBeforeAnyRequest) {
  std::string path = "/" + std::string(126, 'a');
  files[path] = "x";
  EXPECT_EQ(gNetHttp.GET_Idx(&gNetHttp, context, "h", path.c_str()), EFI_SUCCESS);
  std::string longer = path + "b";
  EXPECT_EQ(gNetHttp.GET_Idx(&gNetHttp, context, "h", longer.c_str()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gNetDownload.Download_File(&gNetDownload, "h", longer.c_str(), false, false, nullptr,
                                       nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(gNetDownload.Download_File(&gNetDownload, "h", nullptr, false, false, nullptr, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(NetHttpProtocolTest, TheDownloadIsOwnedByTheContextUntilTheNext) {
  std::vector<uint8_t> image = update_test::Image();
  std::vector<uint8_t> zip = update_test::ArchiveOf(image).Bytes();
  files["/pub/K17VQ.zip"] = std::string(zip.begin(), zip.end());
  uint8_t* out = nullptr;
  UINTN size = 0;
  ASSERT_EQ(
      gNetDownload.Download_File(&gNetDownload, "h", "/pub/K17VQ.zip", true, false, &out, &size),
      EFI_SUCCESS);
  ASSERT_EQ(size, image.size());
  EXPECT_EQ(out, context->Rom);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), out));
  EXPECT_EQ(context->zipRomSize, zip.size());
  EXPECT_EQ(std::u16string(context->outFileName), u"K17VQ.ROM");
  size_t live = fw.LivePoolAllocations();
  ASSERT_EQ(
      gNetDownload.Download_File(&gNetDownload, "h", "/pub/K17VQ.zip", false, false, &out, &size),
      EFI_SUCCESS);
  EXPECT_EQ(size, zip.size());
  EXPECT_EQ(out, context->zipRom);
  EXPECT_EQ(context->Rom, nullptr);
  EXPECT_EQ(fw.LivePoolAllocations(), live - 1);  // the image went
  uint64_t total = 1;
  uint64_t received = 1;
  EXPECT_EQ(gNetDownload.GetProgress(&gNetDownload, &total, &received), EFI_SUCCESS);
  EXPECT_EQ(total, 0u);  // a receive that ended leaves no progress behind
  EXPECT_EQ(received, 0u);
}

TEST_F(NetHttpProtocolTest, DisconnectClosesTheConnection) {
  EXPECT_EQ(gNetHttp.HTTPDisconnect(&gNetHttp, context), EFI_SUCCESS);
  EXPECT_EQ(tcp.closes, 1u);
  EXPECT_EQ(context->Connection->Tcp4, nullptr);
}

TEST(NetHttpStrToIPv4, OnlyAWholeAddressIsWritten) {
  struct Case {
    const char16_t* text;
    EFI_IPv4_ADDRESS expected;
  };
  const EFI_IPv4_ADDRESS kept = {{1, 2, 3, 4}};
  const Case cases[] = {
      {u"255.255.255.255", {{255, 255, 255, 255}}},
      {u" \t\r\n10.0.2.15\r\n", {{10, 0, 2, 15}}},
      {u"192.0.2.1 trailing", {{192, 0, 2, 1}}},
      {u"10.0.2", kept},
      {u"10.0.2.256", kept},
      {u"10.0.2.1.5", kept},
      {u"10..2.1", kept},
      {u"", kept},
  };
  for (const Case& c : cases) {
    EFI_IPv4_ADDRESS out = kept;
    EXPECT_EQ(gNetHttp.StrToIPv4(c.text, &out), EFI_SUCCESS);
    EXPECT_EQ(out, c.expected) << std::u16string(c.text).size();
  }
}

}  // namespace
