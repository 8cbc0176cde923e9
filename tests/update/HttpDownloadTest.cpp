// The index fetch and the archive download over the HTTP client, from a scripted server.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "net/transport/Endpoints.h"
#include "tests/firmware/FakeFileSystem.h"
#include "tests/net/NetFixture.h"
#include "tests/update/ZipFixture.h"
#include "update/download/HttpDownload.h"

namespace {

class HttpDownloadTest : public net_test::NetFixture {
 protected:
  HttpDownloadTest() : tcp(controller) {
    pack.RemotePort = net::kHttpPort;
    net::SetTcpNotifies(pack);
    net::NetDeviceHandle = controller;
    connection.pack = &pack;
    tcp.server = [this](const std::string& request) {
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      auto file = files.find(path);
      std::string text =
          file == files.end()
              ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
              : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file->second.size()) +
                    "\r\n\r\n" + file->second;
      std::vector<fake::Datagram> segments;
      for (size_t at = 0; at < text.size(); at += 1460) {
        std::string part = text.substr(at, 1460);
        segments.push_back({fake::Bytes(part.begin(), part.end()), 10'000});
      }
      return segments;
    };
    EXPECT_EQ(net::HttpConnect(fw.image(), connection), EFI_SUCCESS);
    connected = fw.LivePoolAllocations();
  }
  ~HttpDownloadTest() override {
    platform::FreePoolMemory(pack.RxBuffer);
    if (connection.config != nullptr) platform::FreePoolMemory(connection.config->ControlOption);
    platform::FreePoolMemory(connection.config);
    net::CurrentTcp4Pack = nullptr;
  }

  fake::FakeTcp4Service tcp;
  net::TCP4_PACK pack{};
  net::HttpConnection connection;
  std::map<std::string, std::string> files;
  size_t connected = 0;  // the pool memory of the open connection
};

TEST_F(HttpDownloadTest, TheIndexIsParsedOnlyAfterAWholeReceive) {
  files["/idx/a.idx"] = "<version>4012\r\n<release-date>01/02/2026\r\n<path>/pub/mb/K17VQ.zip\r\n";
  update::IDEX_DATA* entries = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(update::GET_Idx(connection, "update.example.com", "/idx/a.idx", &entries, &count),
            EFI_SUCCESS);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(entries->Version, 4012u);
  update::FreeIdx(entries);
  entries = nullptr;
  EXPECT_EQ(update::GET_Idx(connection, "update.example.com", "/idx/none.idx", &entries, &count),
            EFI_NOT_FOUND);
  EXPECT_EQ(entries, nullptr);
  EXPECT_EQ(fw.LivePoolAllocations(), connected);
}

TEST_F(HttpDownloadTest, TheArchiveIsUnpackedWhenAsked) {
  std::vector<uint8_t> image = update_test::Image();
  std::vector<uint8_t> zip = update_test::ArchiveOf(image).Bytes();
  files["/pub/K17VQ.zip"] = std::string(zip.begin(), zip.end());
  fake::FakeVolume stick(fw, u"A");
  stick.SetDevicePath({2, 1, 4, 0, 1, 1, 4, 0, 3, 5, 4, 0, 0x7F, 0xFF, 4, 0});
  update::DownloadedFile file;
  ASSERT_EQ(update::Download_File(connection, "h", "/pub/K17VQ.zip", true, true, file),
            EFI_SUCCESS);
  EXPECT_EQ(file.archiveSize, zip.size());
  ASSERT_EQ(file.rom.size, image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), file.rom.image.get()));
  EXPECT_EQ(std::u16string(file.rom.fileName), u"K17VQ.ROM");
  EXPECT_EQ(stick.files().at(u"K17VQ.ROM"), image);
  update::DownloadedFile packed;
  ASSERT_EQ(update::Download_File(connection, "h", "/pub/K17VQ.zip", false, true, packed),
            EFI_SUCCESS);
  EXPECT_EQ(stick.files().at(u"Download.zip"), zip);
}

TEST_F(HttpDownloadTest, ACorruptOrMissingArchiveGivesNothing) {
  std::vector<uint8_t> zip = update_test::ArchiveOf(update_test::Image()).Bytes();
  zip[14] ^= 1;  // the CRC-32
  files["/pub/bad.zip"] = std::string(zip.begin(), zip.end());
  fake::FakeVolume stick(fw, u"A");
  stick.SetDevicePath({2, 1, 4, 0, 1, 1, 4, 0, 3, 5, 4, 0, 0x7F, 0xFF, 4, 0});
  for (std::string_view path : {"/pub/bad.zip", "/pub/none.zip"}) {
    update::DownloadedFile file;
    EXPECT_TRUE(EFI_ERROR(update::Download_File(connection, "h", path, true, true, file))) << path;
    EXPECT_EQ(file.archive, nullptr) << path;
    EXPECT_EQ(file.rom.image, nullptr) << path;
  }
  EXPECT_EQ(fw.LivePoolAllocations(), connected);
  EXPECT_TRUE(stick.files().empty());
}

}  // namespace
